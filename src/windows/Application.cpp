#include "windows/Application.h"

namespace pellarine {

int RunApplication() {
    return 0;
}

}  // namespace pellarine

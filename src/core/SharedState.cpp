#include "core/SharedState.h"
#include "core/Services.h"

namespace pellarine {

SharedState& State() {
    static SharedState state;
    return state;
}

Services& CurrentServices() {
    static Services services;
    return services;
}

}  // namespace pellarine

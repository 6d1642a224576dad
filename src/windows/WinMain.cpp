#include <windows.h>

#include "windows/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return pellarine::RunApplication();
}

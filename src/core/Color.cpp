/*
 * Reduces either colour form to three plain bytes: 0x8000000F asks the resolver for index 15.
 */
#include "core/Color.h"

namespace pellarine {

Color ResolveColor(Color color, const SystemColorResolver& resolveSystemColor) {
    if (IsSystemColorReference(color)) return resolveSystemColor(SystemColorIndexOf(color)) & 0x00FFFFFFu;
    return color & 0x00FFFFFFu;
}

}  // namespace pellarine

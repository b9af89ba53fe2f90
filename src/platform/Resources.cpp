#include "platform/Resources.h"

#include <mutex>

// Naming the resources keeps a static link from dropping them. The macro only works in the global namespace.
static void registerResources() {
    Q_INIT_RESOURCE(kestrelon_bundle);
    Q_INIT_RESOURCE(kestrelon_fonts);
    Q_INIT_RESOURCE(kestrelon_images);
}

namespace kestrelon {

QString resourcePath(const QString& name) {
    static std::once_flag once;
    std::call_once(once, registerResources);
    return ":/kestrelon/" + name;
}

} // namespace kestrelon

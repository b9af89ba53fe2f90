find_package(Threads REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Svg Multimedia)

set(quickjs_prefix "${PROJECT_SOURCE_DIR}/.deps/quickjs")
find_path(KESTRELON_QUICKJS_INCLUDE_DIR quickjs.h HINTS "${quickjs_prefix}/include" PATH_SUFFIXES quickjs)
find_library(KESTRELON_QUICKJS_LIBRARY NAMES libqjs.a qjs HINTS "${quickjs_prefix}/lib")
if(NOT KESTRELON_QUICKJS_INCLUDE_DIR OR NOT KESTRELON_QUICKJS_LIBRARY)
    message(FATAL_ERROR "quickjs-ng was not found: run ${PROJECT_SOURCE_DIR}/scripts/setup")
endif()
add_library(kestrelon_quickjs INTERFACE IMPORTED)
target_include_directories(kestrelon_quickjs INTERFACE "${KESTRELON_QUICKJS_INCLUDE_DIR}")
target_link_libraries(kestrelon_quickjs INTERFACE "${KESTRELON_QUICKJS_LIBRARY}" ${CMAKE_DL_LIBS} m)
# A worker of the engine starts its own thread and runtime inside QuickJS's library: through these, the thread inherits
# the engine's limits and its loop says when each turn begins (src/platform/ThreadHeritage.cpp).
target_link_options(kestrelon_quickjs INTERFACE "LINKER:--wrap=pthread_create,--wrap=poll")

# Static like QuickJS, so that a host's own copy can never stand in for ours.
find_library(KESTRELON_CMARK_LIBRARY NAMES libcmark-gfm.a cmark-gfm REQUIRED)
find_library(KESTRELON_CMARK_EXTENSIONS_LIBRARY NAMES libcmark-gfm-extensions.a cmark-gfm-extensions REQUIRED)
add_library(kestrelon_cmark INTERFACE IMPORTED)
target_link_libraries(kestrelon_cmark INTERFACE "${KESTRELON_CMARK_EXTENSIONS_LIBRARY}" "${KESTRELON_CMARK_LIBRARY}")

add_library(kestrelon_base INTERFACE)
target_include_directories(kestrelon_base INTERFACE "${PROJECT_SOURCE_DIR}/include")
target_link_libraries(kestrelon_base INTERFACE Qt6::Widgets Qt6::Network Qt6::Svg Threads::Threads)

set(KESTRELON_PRECOMPILED_HEADERS
    <algorithm> <array> <chrono> <functional> <map> <memory> <mutex> <optional> <unordered_map> <variant> <vector>
    <QApplication> <QColor> <QDateTime> <QEvent> <QFont> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject>
    <QMouseEvent> <QPainter> <QPainterPath> <QPointer> <QRegularExpression> <QSet> <QUrl> <QUuid> <QVariant> <QWidget>)
file(CONFIGURE OUTPUT generated/Precompiled.cpp CONTENT "")
add_library(kestrelon_precompiled OBJECT "${PROJECT_BINARY_DIR}/generated/Precompiled.cpp")
target_link_libraries(kestrelon_precompiled PRIVATE kestrelon_base)
kestrelon_precompile(kestrelon_precompiled ${KESTRELON_PRECOMPILED_HEADERS})

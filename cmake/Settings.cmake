# Everything that a distributor decides. The code reads these through platform/BuildSettings.h.
set(KESTRELON_SETTINGS_ORIGIN_US "https://settings.us.kestrelon.invalid" CACHE STRING "Settings service, US zone")
set(KESTRELON_SETTINGS_ORIGIN_EU "https://settings.eu.kestrelon.invalid" CACHE STRING "Settings service, EU zone")
set(KESTRELON_STORE_HOST "store.kestrelon.invalid" CACHE STRING "Host of the links that ask for an app review")
set(KESTRELON_TRUSTED_ORIGINS "" CACHE STRING "Dashboard origins that may receive screenshots, as a list")
set(KESTRELON_BUG_REPORT_RECIPIENT "support@kestrelon.invalid" CACHE STRING "Recipient of bug reports")
set(KESTRELON_DOCS_URL "https://docs.kestrelon.invalid" CACHE STRING "Root of the documentation links")
set(KESTRELON_ENGINE_TIME_LIMIT 1000 CACHE STRING "Milliseconds that one script of the engine may run before it is ended")
set(KESTRELON_ENGINE_MEMORY_LIMIT 512 CACHE STRING "MiB that the engine's heap may take: a script that needs more is ended")
set(KESTRELON_ENGINE_BUNDLE "${PROJECT_SOURCE_DIR}/resources/engagement.js" CACHE FILEPATH "Engine bundle to ship")

option(KESTRELON_DEVELOPER_BUILD "Build tests and demo, with warnings as errors" OFF)
set(KESTRELON_SANITIZERS "" CACHE STRING "Value of -fsanitize=")
option(KESTRELON_HOST_EXAMPLES "Test the SDK inside Qt's widget examples, which scripts/setup --tests fetches" OFF)

configure_file("${PROJECT_SOURCE_DIR}/src/platform/BuildSettings.cpp.in" generated/BuildSettings.cpp @ONLY)

# The servers and keys the game talks to. All but the photo server are empty by default, so such a
# build asks nothing of the others; profile photos come from the photo server's built-in address.
# An environment variable of the same name overrides each at run time (docs/configuration.md).
set(JIFFY_SETTINGS_SERVER "" CACHE STRING "Address of the remote settings server (scheme and host)")
set(JIFFY_STATS_SERVER "" CACHE STRING "Address of the play statistics server")
set(JIFFY_GEO_SERVER "" CACHE STRING "Address of the IP-geolocation service")
set(JIFFY_PICTURE_SERVER "" CACHE STRING "Address of the server of the social feed pictures")
set(JIFFY_PHOTO_SERVER "https://graph.facebook.com" CACHE STRING "Address of the players' profile photos")
set(JIFFY_GEO_KEY "" CACHE STRING "API key of the IP-geolocation service")
set(JIFFY_APP_SECRET "" CACHE STRING "The application's secret")

# Only the one file that reads them sees them.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/core/ServerConfig.cpp TARGET_DIRECTORY jiffy_game
  APPEND PROPERTY COMPILE_DEFINITIONS
  "JIFFY_SETTINGS_SERVER=\"${JIFFY_SETTINGS_SERVER}\""
  "JIFFY_STATS_SERVER=\"${JIFFY_STATS_SERVER}\""
  "JIFFY_GEO_SERVER=\"${JIFFY_GEO_SERVER}\""
  "JIFFY_PICTURE_SERVER=\"${JIFFY_PICTURE_SERVER}\""
  "JIFFY_PHOTO_SERVER=\"${JIFFY_PHOTO_SERVER}\""
  "JIFFY_GEO_KEY=\"${JIFFY_GEO_KEY}\""
  "JIFFY_APP_SECRET=\"${JIFFY_APP_SECRET}\"")

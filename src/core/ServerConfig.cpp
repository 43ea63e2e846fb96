#include "core/ServerConfig.h"

#include <cstdlib>

// The build passes these in (cmake/ServerConfig.cmake); a build without them has no servers.
#ifndef JIFFY_SETTINGS_SERVER
#define JIFFY_SETTINGS_SERVER ""
#endif
#ifndef JIFFY_STATS_SERVER
#define JIFFY_STATS_SERVER ""
#endif
#ifndef JIFFY_GEO_SERVER
#define JIFFY_GEO_SERVER ""
#endif
#ifndef JIFFY_PICTURE_SERVER
#define JIFFY_PICTURE_SERVER ""
#endif
#ifndef JIFFY_PHOTO_SERVER
#define JIFFY_PHOTO_SERVER ""
#endif
#ifndef JIFFY_GEO_KEY
#define JIFFY_GEO_KEY ""
#endif
#ifndef JIFFY_APP_SECRET
#define JIFFY_APP_SECRET ""
#endif

namespace jiffy::ServerConfig {

namespace {

// Read at every call, so that a test or a launcher can point the game elsewhere at any time.
std::string value(const char* name, const char* builtIn) {
    const char* fromEnvironment = std::getenv(name);
    return fromEnvironment ? fromEnvironment : builtIn;
}

void maskAll(std::string& text, const std::string& secret) {
    if (secret.empty()) return;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
}

}  // namespace

std::string settingsServer() {
    return value("JIFFY_SETTINGS_SERVER", JIFFY_SETTINGS_SERVER);
}
std::string statsServer() {
    return value("JIFFY_STATS_SERVER", JIFFY_STATS_SERVER);
}
std::string geoServer() {
    return value("JIFFY_GEO_SERVER", JIFFY_GEO_SERVER);
}
std::string pictureServer() {
    return value("JIFFY_PICTURE_SERVER", JIFFY_PICTURE_SERVER);
}
std::string photoServer() {
    return value("JIFFY_PHOTO_SERVER", JIFFY_PHOTO_SERVER);
}
std::string geoKey() {
    return value("JIFFY_GEO_KEY", JIFFY_GEO_KEY);
}
std::string appSecret() {
    return value("JIFFY_APP_SECRET", JIFFY_APP_SECRET);
}

std::string maskSecrets(std::string text) {
    maskAll(text, geoKey());
    maskAll(text, appSecret());
    return text;
}

}  // namespace jiffy::ServerConfig

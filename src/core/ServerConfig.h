#pragma once

#include <string>

// Where the game's requests go, and the keys they carry. Each value is compiled in from the build's
// option of the same name (empty unless given) and can be replaced at run time by an environment
// variable of that name, e.g. JIFFY_SETTINGS_SERVER=https://example.org. An address is a scheme and
// host without a trailing "/"; an empty one sends nothing anywhere and the request simply fails.
// Keys and secrets are never to be logged: pass any text that may hold them through maskSecrets().
namespace jiffy::ServerConfig {

std::string settingsServer();  // JIFFY_SETTINGS_SERVER: the remote settings document
std::string statsServer();     // JIFFY_STATS_SERVER: play statistics uploads
std::string geoServer();       // JIFFY_GEO_SERVER: the IP-geolocation service
std::string pictureServer();   // JIFFY_PICTURE_SERVER: pictures of the social feed
std::string photoServer();     // JIFFY_PHOTO_SERVER: players' profile photos
std::string geoKey();          // JIFFY_GEO_KEY: the geolocation service's API key
std::string appSecret();       // JIFFY_APP_SECRET: the application's secret

// The text with every occurrence of the key and the secret replaced by "***".
std::string maskSecrets(std::string text);

}  // namespace jiffy::ServerConfig

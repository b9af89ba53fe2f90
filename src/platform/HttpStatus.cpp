/*
 * Looks a status code up in a table of phrases and falls back to the name of its class.
 */
#include "platform/HttpStatus.h"

#include <QHash>

namespace kestrelon::Http {

QString reasonPhrase(int status) {
    static const QHash<int, const char*> phrases = {
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {304, "Not Modified"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {413, "Content Too Large"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    static const QHash<int, const char*> classes = {
        {1, "Informational"}, {2, "Success"}, {3, "Redirection"}, {4, "Client Error"}};
    // 418 is not listed, so 418 / 100 = 4 gives "Client Error". Any class missing from the second
    // table ends as "Server Error": 5 for 599, but also 0 or 7.
    return phrases.value(status, classes.value(status / 100, "Server Error"));
}

} // namespace kestrelon::Http

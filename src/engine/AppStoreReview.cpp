/*
 * Asks for a review in the active scene, or else opens the store page of the given app ID. The
 * fallback tries a link for the store app and then a web link, stops at the first that opens, and
 * logs the outcome.
 */
#include "engine/AppStoreReview.h"

#include "platform/BuildSettings.h"
#include "platform/LoggedUrl.h"
#include "platform/OpenUrl.h"
#include "platform/ReviewPrompt.h"
#include "platform/host/Scenes.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {
namespace {

void openAppStorePage(const QString& appStoreId) {
    // Encoding keeps an unusual ID within its path segment: "12/3" becomes "12%2F3".
    const QString page = buildSettings().storeHost + "/app/id" + QUrl::toPercentEncoding(appStoreId);
    if (const QString link = "itms-apps://" + page + "?action=write-review"; openUrl(QUrl(link)))
        return logger()->log("App Store review page opened via " + loggedUrl(link) + '.');
    if (const QString link = "https://" + page; openUrl(QUrl(link)))
        return logger()->log("App Store page opened via " + loggedUrl(link) + '.');
    logger()->error("Failed to open app page for app ID: " + appStoreId + '.');
}

} // namespace

void requestAppStoreReview(const std::optional<QString>& appStoreId) {
    if (foregroundActiveScene()) {
        requestReviewPrompt();
        return logger()->log("App Store review requested via StoreKit (scene).");
    }
    // The ID matters in the fallback alone; with an active scene a missing one goes unnoticed.
    if (!appStoreId)
        return logger()->error("Failed to open app page: no app ID.");
    logger()->error("Failed to request review flow: no scene.");
    openAppStorePage(*appStoreId);
}

} // namespace kestrelon

#pragma once

// All of the SDK's public API. A host makes the SDK once, boots it with its user and names its screens:
//
//     auto engagement = kestrelon::KestrelonEngagementFactory::make(apiKey, options);
//     engagement->boot("user-1");
//     engagement->screen("Home");

#include <kestrelon/AnalyticsClient.h>
#include <kestrelon/BaseEvent.h>
#include <kestrelon/DebugStatus.h>
#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/FlutterElementStore.h>
#include <kestrelon/GuideOrSurvey.h>
#include <kestrelon/KestrelonAnchoredView.h>
#include <kestrelon/KestrelonBootOptions.h>
#include <kestrelon/KestrelonCore.h>
#include <kestrelon/KestrelonEngagementError.h>
#include <kestrelon/KestrelonEngagementFactory.h>
#include <kestrelon/KestrelonEngagementInterface.h>
#include <kestrelon/KestrelonInitOptions.h>
#include <kestrelon/KestrelonLogger.h>
#include <kestrelon/KestrelonWebViewFactory.h>
#include <kestrelon/ThemeMode.h>

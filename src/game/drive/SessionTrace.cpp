#include "game/drive/SessionTrace.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardTrace.h"
#include "game/drive/ScreenName.h"
#include "game/services/JsonText.h"
#include "game/ui/ModalLayer.h"

#include <cstdio>

void SessionTrace::start()
{
    pe::Director::getInstance()->setSceneShownCallback(
        [](pe::Scene* scene) { BoardTrace::writeLine(screenLine(screenName(*scene))); });
    ModalLayer::setStackObserver(
        [](const ModalLayer& layer, bool open) { BoardTrace::writeLine(dialogLine(dialogName(layer), open)); });
}

void SessionTrace::stop()
{
    pe::Director::getInstance()->setSceneShownCallback(nullptr);
    ModalLayer::setStackObserver(nullptr);
}

std::string SessionTrace::screenName(const pe::Scene& scene)
{
    return ScreenName::ofScene(&scene);
}

std::string SessionTrace::dialogName(const ModalLayer& layer)
{
    return ScreenName::ofDialog(layer.getTag());
}

std::string SessionTrace::screenLine(const std::string& name)
{
    char head[64];
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"event\":\"screen\",\"name\":", BoardTrace::gameSeconds());
    return head + JsonText::quoted(name) + "}";
}

std::string SessionTrace::dialogLine(const std::string& name, bool open)
{
    char head[64];
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"event\":\"dialog\",\"name\":", BoardTrace::gameSeconds());
    return head + JsonText::quoted(name) + ",\"state\":" + (open ? "\"open\"" : "\"closed\"") + "}";
}

#include "player/shell/documentStartCheck.h"

#include "player/document/CQueltDocument.h"

std::string describeStartRefusal(const CQueltDocument& document)
{
    if (document.getStartScene())
        return "";
    if (document.getSceneCount() == 0)
        return "The document holds no scene.";
    if (!document.namesStartScene())
        return "The document names no start scene.";
    return "The document's start scene is " + std::to_string(document.getStartSceneIndex()) + ", which no scene has.";
}

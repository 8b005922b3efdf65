#include "player/actions/CVQActionOpenWebpage.h"

#include "engine/io/IAttributes.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

void CVQActionOpenWebpage::serializeAttributes(io::IAttributes* out, scene::ISceneManager*,
                                               io::SAttributeExchangeOptions*) const
{
    out->addString("URL", Url.c_str());
    out->addString("Target", Target.c_str());
}

void CVQActionOpenWebpage::deserializeAttributes(io::IAttributes* in, scene::ISceneManager*,
                                                 io::SAttributeExchangeOptions*)
{
    Url = in->getAttributeAsString("URL");
    Target = in->getAttributeAsString("Target");
}

void CVQActionOpenWebpage::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    writer->writeStringc(Url);
    writer->writeStringc(Target);
}

void CVQActionOpenWebpage::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    reader->readString(Url);
    reader->readString(Target);
}

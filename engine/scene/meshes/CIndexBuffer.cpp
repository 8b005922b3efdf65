#include "engine/scene/meshes/CIndexBuffer.h"

namespace tarn {
namespace scene {

namespace {

CIndexBuffer::IIndexList* createIndexList(video::E_INDEX_TYPE type)
{
    switch (type) {
    case video::EIT_16BIT: return new CIndexBuffer::CSpecificIndexList<u16>;
    case video::EIT_32BIT: return new CIndexBuffer::CSpecificIndexList<u32>;
    }
    return nullptr;
}

} // namespace

CIndexBuffer::CIndexBuffer(video::E_INDEX_TYPE type) : IndexList(nullptr), MappingHint(EHM_NEVER), ChangeCount(1)
{
    setType(type);
    if (!IndexList)
        setType(video::EIT_16BIT);
}

CIndexBuffer::~CIndexBuffer()
{
    delete IndexList;
}

void CIndexBuffer::setType(video::E_INDEX_TYPE type)
{
    IIndexList* list = createIndexList(type);
    if (!list)
        return;
    if (IndexList) {
        list->reallocate(IndexList->size());
        for (u32 i = 0; i < IndexList->size(); ++i)
            list->push_back((*IndexList)[i]);
        delete IndexList;
    }
    IndexList = list;
}

} // namespace scene
} // namespace tarn

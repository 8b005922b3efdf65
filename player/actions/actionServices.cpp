#include "player/actions/actionServices.h"

#include "player/document/MorvikServices.h"

using namespace tarn;

IVQControlInterface* findControlInterface()
{
    morvik::MorvikServices* services = morvik::getServicesInstance();
    return services ? services->getControlInterface() : nullptr;
}

CQueltDocument* findServicesDocument()
{
    morvik::MorvikServices* services = morvik::getServicesInstance();
    return services ? services->getDocument() : nullptr;
}

// How actions reach the player: through the process-wide editor services object.
#ifndef PLAYER_ACTIONS_ACTION_SERVICES_H
#define PLAYER_ACTIONS_ACTION_SERVICES_H

class CQueltDocument;
class IVQControlInterface;

// The player's control interface; null without services object or control interface.
IVQControlInterface* findControlInterface();
// The document of the services object, or null.
CQueltDocument* findServicesDocument();

#endif // PLAYER_ACTIONS_ACTION_SERVICES_H

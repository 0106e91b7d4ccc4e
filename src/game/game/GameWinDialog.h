#pragma once

#include "game/ui/ModalLayer.h"

class ModalLayerDelegate;

namespace pe {
class Node;
}

// The result dialog of a solved level: a panel drops in, shows one to three
// stars for the controller's rank and offers restart or the next level. The
// instance is a GameWinDialog_impl.
class GameWinDialog : public ModalLayer {
public:
    // Button codes of the choices: restart and next, and the main menu
    // after the last level of the designed set.
    static constexpr int kRestartCode = 65536;
    static constexpr int kNextCode = 65537;
    static constexpr int kMenuCode = 65541;
    // Tags of the stars shown, and of the component tree.
    static constexpr int kStar1Tag = 65538;
    static constexpr int kStar2Tag = 65539;
    static constexpr int kStar3Tag = 65540;
    static constexpr int kTreeTag = 4096;

    // Creates the dialog and shows it over `node`; null when it cannot be made.
    static GameWinDialog* resultDialog(pe::Node* node, int tag, ModalLayerDelegate* delegate);
    // A new GameWinDialog_impl; a tag of -1 leaves the tag unset.
    static GameWinDialog* create();
    static GameWinDialog* create(int tag, ModalLayerDelegate* delegate);

protected:
    GameWinDialog() = default;
};

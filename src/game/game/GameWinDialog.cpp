/*
 * Makes the result dialog: both create forms end in GameWinDialog_impl, and resultDialog also
 * shows it, skipping that step when creation gave null.
 */
#include "game/game/GameWinDialog.h"

#include "game/game/GameWinDialog_impl.h"

GameWinDialog* GameWinDialog::resultDialog(pe::Node* node, int tag, ModalLayerDelegate* delegate)
{
    GameWinDialog* dialog = create(tag, delegate);
    if (dialog)
        dialog->doModal(node);
    return dialog;
}

GameWinDialog* GameWinDialog::create()
{
    return GameWinDialog_impl::create();
}

GameWinDialog* GameWinDialog::create(int tag, ModalLayerDelegate* delegate)
{
    return withTagAndDelegate(create(), tag, delegate);
}

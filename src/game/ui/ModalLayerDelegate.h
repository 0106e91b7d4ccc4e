#pragma once

class ModalLayer;

// Told when a modal layer is placed, is about to close and has closed. The
// sender is the modal layer. Implementations are owned elsewhere and are
// never deleted through this interface.
class ModalLayerDelegate {
public:
    virtual void onModalClosing(ModalLayer*) {}
    virtual void onModalDidClosed(ModalLayer* sender) = 0;
    virtual void onModalEntering(ModalLayer* sender) = 0;

protected:
    ~ModalLayerDelegate() = default;
};

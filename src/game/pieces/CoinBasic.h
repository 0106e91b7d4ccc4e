#pragma once

#include "game/model/CoinBase.h"
#include "game/ui/ExtensionNode.h"

// The node side shared by every coin, with its grid-model record: the two
// colours it is drawn in. Here they are only stored.
class CoinBasic : public ExtensionNode, public CoinBase {
public:
    virtual pe::Color4F getCoinColor() const { return m_coinColor; }
    virtual void setCoinColor(const pe::Color4F& color) { m_coinColor = color; }
    virtual pe::Color4F getEdgeColor() const { return m_edgeColor; }
    virtual void setEdgeColor(const pe::Color4F& color) { m_edgeColor = color; }

protected:
    CoinBasic() = default;

    pe::Color4F m_coinColor{0.0f, 0.0f, 0.0f, 0.0f};
    pe::Color4F m_edgeColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// tests/layout/BoxTreeFixture.h
// Small box trees made by hand, with style records the test owns, and a fake image for background and image boxes.
#pragma once

#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "doc/css/CssNames.h"
#include "doc/style/BoxStyle.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/block/RuleBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/images/ImageRep.h"
#include "layout/properties/LayoutRecordMaker.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <deque>
#include <memory>

namespace tirel::test {

// A decoded image of a given size: a tile in `colour` with a 2 x 2 `mark` in its top-left
// corner, so that the tile origins show in the pixels.
class FakeImageRep : public ImageRep {
public:
    FakeImageRep(int width, int height, QRgb colour, QRgb mark, bool decoded = true)
        : m_width(width),
          m_height(height),
          m_decoded(decoded),
          m_tile(width, height)
    {
        m_tile.fill(QColor(colour));
        QPainter p(&m_tile);
        p.fillRect(0, 0, 2, 2, QColor(mark));
    }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    bool IsDecoded() const override { return m_decoded; }
    void Draw(QPainter* painter, int x, int y, int width, int height, bool tiled, int areaX, int areaY, int areaWidth,
              int areaHeight) override
    {
        ++draws;
        if (tiled) {
            // The tiles' origin is (x, y): the pixmap offset inside the area.
            const int ox = ((areaX - x) % width + width) % width;
            const int oy = ((areaY - y) % height + height) % height;
            painter->drawTiledPixmap(QRect(areaX, areaY, areaWidth, areaHeight), m_tile, QPoint(ox, oy));
        } else {
            painter->drawPixmap(QRect(x, y, width, height), m_tile);
        }
    }

    int draws = 0;

private:
    int m_width;
    int m_height;
    bool m_decoded;
    QPixmap m_tile;
};

// Boxes, bounds and copied styles come from a pool made current for the tree's life, as in
// a document. Blocks and leaves are finished when made (compact records), as in a laid-out
// tree.
class BoxTree {
public:
    BoxTree()
    {
        m_memory.SetLayoutRecordFactory(&m_maker);
        m_previous = m_memory.SetCurrentPool(&m_pool);
    }
    ~BoxTree()
    {
        if (m_root) {
            LayoutBox::ReleaseSubtreeProperties(m_root);
            delete m_root;
        }
        m_memory.SetCurrentPool(m_previous);
        m_memory.SetLayoutRecordFactory(nullptr);
    }

    BoxStyle* Style(int32_t background = -1, int32_t colour = -1)
    {
        BoxStyle& style = m_styles.emplace_back();
        style.colour = colour;
        style.main = &m_mains.emplace_back();
        if (background != -1) {
            style.main->background = &m_backgrounds.emplace_back();
            style.main->background->colour = background;
        }
        return &style;
    }
    // Every side `width` pixels in the style (CSS keyword code) and colour.
    static void SetBorder(BoxStyle* style, BoxBorder* border, int width, int keyword, int32_t colour)
    {
        for (auto& side : border->sides) {
            side.word = static_cast<uint16_t>(((keyword - 144) << 12) | width);
            side.colour = colour;
        }
        style->main->border = border;
    }
    BoxBackground* Background(BoxStyle* style)
    {
        style->main->background = &m_backgrounds.emplace_back();
        return style->main->background;
    }
    BoxBorder* NewBorder() { return &m_borders.emplace_back(); }
    BoxExtra* Extra(BoxStyle* style)
    {
        style->main->extra = &m_extras.emplace_back();
        return style->main->extra;
    }

    BlockBox* Block(LayoutBox* parent, int x, int y, int w, int h, BoxStyle* style = nullptr, bool outOfFlow = false)
    {
        BoxGeometry geometry;
        geometry.width = w;
        auto* box = new BlockBox(nullptr, parent, true, &geometry, nullptr, outOfFlow, false);
        box->SetX(x);
        box->SetY(y);
        box->SetHeight(h);
        if (style)
            box->SetStyle(style);
        // Finished at once: the box keeps its place when later boxes go into it.
        box->Finish();
        if (!parent)
            m_root = box;
        return box;
    }
    // A box that holds no others (a rule).
    LayoutBox* Leaf(LayoutBox* parent, int x, int y, int w, int h, BoxStyle* style = nullptr)
    {
        BoxGeometry geometry;
        geometry.width = w;
        geometry.height = h;
        auto* box = new RuleBox(nullptr, parent, false, false, &geometry, nullptr);
        box->SetX(x);
        box->SetY(y);
        if (style)
            box->SetStyle(style);
        box->Finish();
        return box;
    }
    LineBox* Line(LayoutBox* parent, int x, int y, int w, int h)
    {
        BoxGeometry geometry;
        geometry.width = w;
        geometry.height = h;
        auto* line = new LineBox(parent, &geometry);
        line->SetX(x);
        line->SetY(y);
        return line;
    }
    LayoutBox* Root() const { return m_root; }

private:
    LayoutRecordMaker m_maker;
    MemoryManager m_memory {0, 0};
    MemoryPool m_pool;
    MemoryPool* m_previous = nullptr;
    std::deque<BoxStyle> m_styles;
    std::deque<BoxStyleMain> m_mains;
    std::deque<BoxBackground> m_backgrounds;
    std::deque<BoxBorder> m_borders;
    std::deque<BoxExtra> m_extras;
    LayoutBox* m_root = nullptr;
};

}  // namespace tirel::test

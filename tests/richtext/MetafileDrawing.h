#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <random>

// The tests of both metafile players draw the same picture: a red rectangle at the top left, a
// blue triangle at the bottom right, black text at the top right and a green bitmap at the
// bottom left.

inline bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// The picture, drawn at 200 by 200 pixels.
inline void expectTheTestDrawing(const QImage& image) {
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(near(image.pixelColor(40, 40), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(190, 190), Qt::blue));
    EXPECT_TRUE(near(image.pixelColor(120, 120), Qt::white)); // outside the triangle
    EXPECT_TRUE(near(image.pixelColor(40, 160), Qt::green));
    bool text = false;
    for (int x = 110; x < 200 && !text; ++x)
        for (int y = 0; y < 80 && !text; ++y)
            text = image.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(text);
}

// Draws copies of a valid metafile with bytes changed and cut short, which must do no harm.
template <typename Render>
void renderDamagedCopies(const QByteArray& valid, unsigned seed, Render render) {
    std::mt19937 random(seed);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = valid;
        for (int i = 0; i < 4; ++i)
            damaged[std::uniform_int_distribution<qsizetype>(0, damaged.size() - 1)(random)] =
                char(random());
        damaged.truncate(std::uniform_int_distribution<qsizetype>(0, damaged.size())(random));
        render(damaged, QSize(40, 40));
    }
}

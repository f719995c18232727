/*
 * Keeps a zoom as a level and the top-left corner of the part shown; the size of that part always
 * follows from the level, and KeepInside clamps the corner after each change.
 */
#include "viewer/picturezoom.h"

#include "widgets/resstring.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int STRING_ZOOM = 2109; // "Digital zoom x%1"

} // namespace

CPictureZoom::CPictureZoom(QSizeF picture) : m_picture(picture)
{
}

double CPictureZoom::Factor() const
{
    // Level 3 gives 2x and level 9 gives 8x; level 4 gives 2^(4/3), about 2.52, which Caption
    // shows as x2.5.
    return std::exp2(static_cast<double>(m_nLevel) / LEVELS_PER_DOUBLING);
}

QRectF CPictureZoom::Visible() const
{
    return {m_topLeft, m_picture / Factor()};
}

bool CPictureZoom::ZoomAt(int nSteps, QPointF at)
{
    const int nLevel = std::clamp(m_nLevel + nSteps, 0, MAX_LEVEL);
    if (nLevel == m_nLevel)
        return false;
    const QRectF before = Visible();
    // Where the point stands in the view, as a fraction of its width and height.
    const double fx = before.width() > 0 ? (at.x() - before.left()) / before.width() : 0.5;
    const double fy = before.height() > 0 ? (at.y() - before.top()) / before.height() : 0.5;
    m_nLevel = nLevel;
    const QSizeF size = m_picture / Factor();
    m_topLeft = QPointF(at.x() - std::clamp(fx, 0.0, 1.0) * size.width(),
                        at.y() - std::clamp(fy, 0.0, 1.0) * size.height());
    KeepInside();
    return true;
}

bool CPictureZoom::Pan(QPointF by)
{
    const QPointF before = m_topLeft;
    m_topLeft += by;
    KeepInside();
    // Compared after clamping, so a pan against the picture's edge reports no move.
    return m_topLeft != before;
}

void CPictureZoom::Reset()
{
    m_nLevel = 0;
    m_topLeft = QPointF();
}

QPointF CPictureZoom::PictureAt(QPointF place, QSizeF view) const
{
    const QRectF visible = Visible();
    // A view with no area maps every place to the centre of the part shown.
    if (view.width() <= 0 || view.height() <= 0)
        return visible.center();
    return {visible.left() + place.x() / view.width() * visible.width(),
            visible.top() + place.y() / view.height() * visible.height()};
}

QPointF CPictureZoom::PictureDistance(QPointF by, QSizeF view) const
{
    const QRectF visible = Visible();
    if (view.width() <= 0 || view.height() <= 0)
        return {};
    return {by.x() / view.width() * visible.width(), by.y() / view.height() * visible.height()};
}

QString CPictureZoom::Caption() const
{
    return ResString(STRING_ZOOM).arg(Factor(), 0, 'f', 1);
}

void CPictureZoom::KeepInside()
{
    const QSizeF size = m_picture / Factor();
    // The corner may range from 0 up to the picture size minus the part shown; the max with 0
    // keeps that range valid even if the part were larger than the picture.
    m_topLeft.setX(std::clamp(m_topLeft.x(), 0.0, std::max(m_picture.width() - size.width(), 0.0)));
    m_topLeft.setY(std::clamp(m_topLeft.y(), 0.0, std::max(m_picture.height() - size.height(), 0.0)));
}

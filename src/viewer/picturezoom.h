// The digital zoom of a held picture: which part of the 696 x 232 display
// picture fills the view. Zoom comes in levels, three to each doubling, from
// 1x (level 0, the whole picture) to 8x (level 9); the part shown always lies
// inside the picture. Zooming keeps the point under the pointer where it is;
// panning moves the part shown. Nothing of the picture itself is touched.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QSizeF>

class CPictureZoom {
public:
    static constexpr int LEVELS_PER_DOUBLING = 3;
    static constexpr int MAX_LEVEL = 3 * LEVELS_PER_DOUBLING;
    static constexpr int MAX_FACTOR = 8; // at MAX_LEVEL

    // A zoom of a picture of this size (in picture coordinates).
    explicit CPictureZoom(QSizeF picture);

    int Level() const { return m_nLevel; }
    double Factor() const;
    bool IsZoomed() const { return m_nLevel > 0; }
    // The part of the picture shown, in picture coordinates.
    QRectF Visible() const;

    // Zooms nSteps levels in (positive) or out (negative), keeping the picture
    // point at (where it stands in the view) in its place. False when the
    // level did not change (already at 1x or 8x).
    bool ZoomAt(int nSteps, QPointF at);
    // Moves the part shown by by (in picture coordinates), as far as the
    // picture allows. False when nothing moved.
    bool Pan(QPointF by);
    void Reset();

    // The picture point shown at a place of a view of size view (in the view's
    // own coordinates, origin at its top left).
    QPointF PictureAt(QPointF place, QSizeF view) const;
    // How far the picture moves for a drag of by in a view of size view.
    QPointF PictureDistance(QPointF by, QSizeF view) const;

    // "Digital zoom x2.5" in the user-interface language.
    QString Caption() const;

private:
    void KeepInside();

    QSizeF m_picture;
    int m_nLevel = 0;
    QPointF m_topLeft; // of the part shown
};

/*
 * Turns painting into plain data that a test can search. A QPainter opened on the device asks it
 * for its metrics and its engine, and the engine appends each text and line to the device's record
 * instead of rendering it.
 */
#pragma once

#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>

#include <vector>

// A paint device at 1000 dpi that keeps every text drawn and every line, so that positions
// read straight in thousandths of an inch.
struct Drawn {
    struct Text {
        QPointF at; // baseline start
        QString text;
        QString family;
        // Is -1 for a font sized in pixels.
        double points;
    };
    std::vector<Text> texts;
    std::vector<QLineF> lines;

    std::vector<Text> texts_at_x(double x) const {
        std::vector<Text> found;
        // Half a unit absorbs rounding in the painter's arithmetic.
        for (const Text& t : texts)
            if (qAbs(t.at.x() - x) < 0.5)
                found.push_back(t);
        return found;
    }
    bool has(const QString& text) const {
        for (const Text& t : texts)
            if (t.text == text)
                return true;
        return false;
    }
};

class TextRecorder : public QPaintDevice {
public:
    Drawn drawn;
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // 8500 by 11000 units at 1000 dpi are 8.5 by 11 inches, the same sheet as 216 by 279 mm. The
    // values must agree, since Qt may use either.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 8500;
        case PdmHeight:
            return 11000;
        case PdmWidthMM:
            return 216;
        case PdmHeightMM:
            return 279;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1000;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // AllFeatures tells QPainter that nothing needs emulating, so text and lines arrive as
        // they were drawn.
        explicit Engine(TextRecorder& owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // State is dropped, the transform included, so recorded positions are those passed to the
        // painter.
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            m_owner.drawn.texts.push_back(
                {p, item.text(), item.font().family(), item.font().pointSizeF()});
        }
        void drawLines(const QLineF* lines, int count) override {
            for (int i = 0; i < count; ++i)
                m_owner.drawn.lines.push_back(lines[i]);
        }
        Type type() const override { return User; }

    private:
        TextRecorder& m_owner;
    };
    // Mutable because the const paintEngine has to return a pointer to a non-const engine.
    mutable Engine m_engine{*this};
};

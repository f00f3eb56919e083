#pragma once

// Walks a recorded picture and turns it into the drawing calls of a GDI
// device: objects created, selected and deleted as the state changes,
// modes set only when they change. The EMF and WMF writers derive from it
// and encode each call as a record of their format.

#include "platform/RecordingCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zav {

// GDI constants the two formats share.
namespace gdi {
inline constexpr uint32_t Transparent = 1;
inline constexpr uint32_t Opaque = 2;
inline constexpr uint32_t R2Not = 6;
inline constexpr uint32_t R2CopyPen = 13;
inline constexpr uint32_t Alternate = 1;
inline constexpr uint32_t TaLeft = 0;
inline constexpr uint32_t TaRight = 2;
inline constexpr uint32_t TaCenter = 6;
inline constexpr uint32_t TaTop = 0;
inline constexpr uint32_t TaBottom = 8;
inline constexpr uint32_t TaBaseline = 24;
inline constexpr uint32_t BsSolid = 0;
inline constexpr uint32_t BsNull = 1;
inline constexpr uint32_t BsHatched = 2;
inline constexpr uint32_t PsNull = 5;

uint32_t PenStyle(TPenStyle style);
// Brush style and hatch index of a canvas brush.
uint32_t BrushStyle(TBrushStyle style);
uint32_t HatchStyle(TBrushStyle style);
uint32_t TextAlign(const TTextAlign &align);
uint16_t FontWeight(const TFont &font);
} // namespace gdi

class TGdiRecordWriter {
public:
    virtual ~TGdiRecordWriter() = default;

    // Emits the whole picture: begin, background, every call, end.
    void WritePicture(const TRecordingCanvas &picture, int width, int height, TColor background);

protected:
    explicit TGdiRecordWriter(int firstHandle) : m_firstHandle(firstHandle) {}

    // The number of object slots the picture needed.
    int HandleCount() const { return static_cast<int>(m_slots.size()) + m_firstHandle; }

    virtual void Begin(int width, int height) = 0;
    virtual void End() = 0;
    virtual void CreatePen(int handle, const TPen &pen) = 0;
    virtual void CreateBrush(int handle, const TBrush &brush) = 0;
    virtual void CreateFont(int handle, const TFont &font) = 0;
    virtual void SelectObject(int handle) = 0;
    virtual void DeleteObject(int handle) = 0;
    virtual void SetBkMode(uint32_t mode) = 0;
    virtual void SetBkColor(TColor color) = 0;
    virtual void SetTextColor(TColor color) = 0;
    virtual void SetTextAlign(uint32_t align) = 0;
    virtual void SetRop2(uint32_t rop) = 0;
    virtual void SetPolyFillMode(uint32_t mode) = 0;
    virtual void MoveTo(TPoint p) = 0;
    virtual void LineTo(TPoint p) = 0;
    virtual void Rectangle(const TRect &r) = 0;
    virtual void RoundRect(const TRect &r, TSize corner) = 0;
    virtual void Ellipse(const TRect &r) = 0;
    virtual void Polygon(const std::vector<TPoint> &points) = 0;
    virtual void Polyline(const std::vector<TPoint> &points) = 0;
    // UTF-8 text at the reference point under the current alignment.
    virtual void TextOut(TPoint p, const std::string &text) = 0;

private:
    struct TSelected {
        int Handle = -1;
        bool Valid = false;
    };
    template <typename T>
    struct TObjectState {
        TSelected Selected;
        T Value{};
    };

    void writeOp(const TCanvasOp &op);
    void usePen(const TPen &pen);
    void useBrush(const TBrush &brush);
    void useFont(const TFont &font);
    void useShapeBackground(const TBrush &brush);
    void useTextBackground(const TBrush &brush);
    void useBkMode(uint32_t mode);
    void useBkColor(TColor color);
    void useRop2(TPenMode mode);
    void useTextAlign(uint32_t align);
    void useTextColor(TColor color);
    void writeTextRect(const TCanvasOp &op);
    // Creates an object in the lowest free slot, selects it and deletes
    // the one it replaces.
    template <typename T, typename Create>
    void replaceObject(TObjectState<T> &state, const T &value, Create create);
    int allocateSlot();

    int m_firstHandle;
    std::vector<bool> m_slots;
    TObjectState<TPen> m_pen;
    TObjectState<TBrush> m_brush;
    TObjectState<TFont> m_font;
    int64_t m_bkMode = -1;
    int64_t m_bkColor = -1;
    int64_t m_textColor = -1;
    int64_t m_rop2 = -1;
    int64_t m_textAlign = -1;
};

} // namespace zav

#pragma once
// The mapping from label millimetres to device pixels. Pure arithmetic: the
// canvases build on it. Conversions round half to even and saturate.
#include "geometry/GdiTypes.h"

class TCustomScaler {
public:
    virtual ~TCustomScaler() = default;

    int MMToPixelX(float x) const;
    int MMToPixelY(float y) const;
    TRect MMToPixelRect(float left, float top, float right, float bottom) const;
    int MMToPixelLength(float length) const;
    // With a zero scale these give infinities (or NaN), which callers such
    // as the snapping grid treat as "cannot map".
    float PixelToMMX(int px) const;
    float PixelToMMY(int py) const;
    float PixelToMMLength(float pixels) const;

    void SetOriginX(int v)
    {
        m_originX = v;
        Recalc();
    }
    void SetOriginY(int v)
    {
        m_originY = v;
        Recalc();
    }
    void SetOffsetX(float mm)
    {
        m_offsetX = mm;
        Recalc();
    }
    void SetOffsetY(float mm)
    {
        m_offsetY = mm;
        Recalc();
    }
    void SetDeviceOffsetX(int v)
    {
        m_deviceOffsetX = v;
        Recalc();
    }
    void SetDeviceOffsetY(int v)
    {
        m_deviceOffsetY = v;
        Recalc();
    }
    void SetPixelsPerMMX(float v)
    {
        m_pixelsPerMMX = v;
        Recalc();
    }
    void SetPixelsPerMMY(float v)
    {
        m_pixelsPerMMY = v;
        Recalc();
    }
    void SetZoom(float v)
    {
        m_zoom = v;
        Recalc();
    }

    // Device kinds of InitForDevice.
    enum DeviceKind { kUnitDevice = 0, kScreenDevice = 1, kPrinterDevice = 2 };
    // Zoom 1; offsets, origins and device offsets 0; then the resolution and
    // device offsets of the kind (DeviceMappingFor), and Recalc once. The pure
    // scaler knows no device: every kind maps 1 pixel per millimetre.
    virtual void InitForDevice(int kind);

    int OriginX() const { return m_originX; }
    int OriginY() const { return m_originY; }
    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }
    int DeviceOffsetX() const { return m_deviceOffsetX; }
    int DeviceOffsetY() const { return m_deviceOffsetY; }
    float PixelsPerMMX() const { return m_pixelsPerMMX; }
    float PixelsPerMMY() const { return m_pixelsPerMMY; }
    float Zoom() const { return m_zoom; }
    int PixelOriginX() const { return m_pixelOriginX; }
    int PixelOriginY() const { return m_pixelOriginY; }
    float ScaleX() const { return m_scaleX; }
    float ScaleY() const { return m_scaleY; }

protected:
    // Works out the derived fields; subclasses extend it (the canvas applies
    // its font again).
    virtual void Recalc();

    // What InitForDevice sets for a device kind.
    struct DeviceMapping {
        float pixelsPerMMX = 1.0f;
        float pixelsPerMMY = 1.0f;
        int deviceOffsetX = 0;
        int deviceOffsetY = 0;
    };
    virtual DeviceMapping DeviceMappingFor(int kind) const;

private:
    int m_pixelOriginX = 0;
    int m_pixelOriginY = 0;
    float m_mmOffsetX = 0.0f;
    float m_mmOffsetY = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_originX = 0;
    int m_originY = 0;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    int m_deviceOffsetX = 0;
    int m_deviceOffsetY = 0;
    float m_pixelsPerMMY = 1.0f;
    float m_pixelsPerMMX = 1.0f;
    float m_zoom = 1.0f;
};

// The scaler with nothing added.
class TScaler : public TCustomScaler {};

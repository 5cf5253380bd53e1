#pragma once
// A rectangle in millimetres (single precision) given by its centre and size,
// with a change flag that only its owner clears. The barcode classes derive
// from it and pass values on to their drawing code.
class TMMPos {
public:
    virtual ~TMMPos() = default;

    virtual void SetCenterX(float v);
    virtual void SetCenterY(float v);
    virtual void SetHeight(float v);
    virtual void SetWidth(float v);

    float CenterX() const { return m_centerX; }
    float CenterY() const { return m_centerY; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float Bottom() const { return m_centerY + m_height / 2; }
    float Left() const { return m_centerX - m_width / 2; }
    float Right() const { return m_centerX + m_width / 2; }
    float Top() const { return m_centerY - m_height / 2; }

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

protected:
    float m_centerY = 0.0f;
    float m_centerX = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    bool m_changed = false;
};

// The same in device pixels, with an angle.
class TPixPos {
public:
    virtual ~TPixPos() = default;

    virtual void SetCenterX(int v);
    virtual void SetCenterY(int v);
    virtual void SetHeight(int v);
    virtual void SetWidth(int v);
    void SetAngle(float v);

    int CenterX() const { return m_centerX; }
    int CenterY() const { return m_centerY; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float Angle() const { return m_angle; }

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

protected:
    int m_centerY = 0;
    int m_centerX = 0;
    int m_width = 0;
    int m_height = 0;
    float m_angle = 0.0f;
    bool m_changed = false;
};

#pragma once

namespace kv {

// The class-wide `instance` of a class of which the game uses one object at a time (the shell,
// the request layer, a view's controller). T derives from SingleInstance<T>. The object claims
// the instance when it joins the scene (onCreate) and gives it back when it leaves (onDestroy) or
// is freed, so `instance` never points at a destroyed object.
template <typename T>
class SingleInstance {
public:
    static inline T* instance = nullptr;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

protected:
    SingleInstance() = default;
    ~SingleInstance() { releaseInstance(); }

    // The latest one to claim is the instance.
    void claimInstance(T* self)
    {
        instance = self;
        m_claimed = self;
    }
    // The first one keeps the instance: false when another object holds it (the caller then
    // removes itself).
    bool claimFirstInstance(T* self)
    {
        if (instance && instance != self) return false;
        claimInstance(self);
        return true;
    }
    void releaseInstance()
    {
        if (m_claimed && instance == m_claimed) instance = nullptr;
        m_claimed = nullptr;
    }

private:
    T* m_claimed = nullptr;
};

}  // namespace kv

#pragma once
// A window's global pointer points at it for as long as the window lives,
// and is null again once it goes.
template <class P>
class Instanta {
public:
    Instanta(P*& global, P* fereastra) : global_(global), fereastra_(fereastra) { global_ = fereastra; }
    ~Instanta()
    {
        if (global_ == fereastra_)
            global_ = nullptr;
    }
    Instanta(const Instanta&) = delete;
    Instanta& operator=(const Instanta&) = delete;

private:
    P*& global_;
    P* fereastra_;
};

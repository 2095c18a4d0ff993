#pragma once
// Marker base of every callback interface. Interfaces derive from it virtually, so that one
// application object may implement several of them and still be one ICallback.
namespace vantor {

class ICallback {
public:
    virtual ~ICallback() = default;
};

}  // namespace vantor

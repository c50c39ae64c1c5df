/// @file
/// Bound method pointers: an object and a procedure, as the class library's events are.
///
/// An event holds the object it is bound to and a plain function that calls the
/// member on it. Two events are equal when both parts are equal, so an owner can
/// tell whether a hook it installed is still its own. The untyped TMethod form is
/// what the stored form reads and writes by method name.
#pragma once

#include <compare>

#include "platform/model/Export.h"

class TObject;

/// The untyped pair behind every event.
struct OGL_EXPORT TMethod {
  /// The object the method is called on.
  void* Data = nullptr;
  /// The procedure that calls the member, type-erased.
  void (*Code)() = nullptr;

  /// Whether the method is bound.
  explicit operator bool() const { return Code != nullptr; }
  friend bool operator==(const TMethod&, const TMethod&) = default;
};

template <class... Args>
/// A bound method taking `Args`: an object and a procedure that calls a member of it.
class OGL_EXPORT TEvent {
 public:
  /// The procedure that calls the bound member on `data`.
  using Thunk = void (*)(void* data, Args... args);

  TEvent() = default;
  /// An empty event, as from `nullptr`.
  TEvent(std::nullptr_t) {}

  /// Binds member function M of obj: TEvent<TObject*>::Bind<&TForm1::Tela3DPaint>(form).
  template <auto M, class C>
  static TEvent Bind(C* obj) {
    return TEvent(static_cast<void*>(obj), &CallMember<M, C>);
  }

  /// The thunk that calls M; published-method tables hold it as the method's code.
  template <auto M, class C>
  static void CallMember(void* data, Args... args) {
    (static_cast<C*>(data)->*M)(args...);
  }

  /// The event of an untyped method (one whose signature is known to fit).
  static TEvent FromMethod(TMethod m) { return TEvent(m.Data, reinterpret_cast<Thunk>(m.Code)); }
  /// The untyped method behind the event.
  TMethod Method() const { return TMethod{data_, reinterpret_cast<void (*)()>(code_)}; }

  /// The bound object.
  void* Data() const { return data_; }
  /// The procedure that calls the bound member.
  Thunk Code() const { return code_; }

  /// Whether the event is bound.
  explicit operator bool() const { return code_ != nullptr; }
  ///@{
  /// An empty event is skipped.
  void operator()(Args... args) const {
    if (code_) code_(data_, args...);
  }
  friend bool operator==(const TEvent&, const TEvent&) = default;
  ///@}

 private:
  TEvent(void* data, Thunk code) : data_(data), code_(code) {}
  void* data_ = nullptr;
  Thunk code_ = nullptr;
};

/// A procedure of an object taking the sender.
using TNotifyEvent = TEvent<TObject*>;

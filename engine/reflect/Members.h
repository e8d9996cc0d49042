#pragma once
// Name-once registration: each member is written once and its registered name is its own
// spelling. Inside a `reflect(Registry&)` that declares `using Self = TheType;`:
//
//   r.Component<Self>("Timer").Base<eng::Behaviour>()
//       TRUCK_FIELDS(MaxTime, CurrentTime)
//       TRUCK_METHODS(StartTimer, StopTimer);
//
// A member registered under another name keeps the explicit form:
// `.Field("registered name", &Self::member)`.

// A for-each over up to 256 arguments (C++20 __VA_OPT__), applying `m` to each.
#define TRUCK_PP_PARENS ()
#define TRUCK_PP_EXPAND(...) TRUCK_PP_EXPAND4(TRUCK_PP_EXPAND4(TRUCK_PP_EXPAND4(TRUCK_PP_EXPAND4(__VA_ARGS__))))
#define TRUCK_PP_EXPAND4(...) TRUCK_PP_EXPAND3(TRUCK_PP_EXPAND3(TRUCK_PP_EXPAND3(TRUCK_PP_EXPAND3(__VA_ARGS__))))
#define TRUCK_PP_EXPAND3(...) TRUCK_PP_EXPAND2(TRUCK_PP_EXPAND2(TRUCK_PP_EXPAND2(TRUCK_PP_EXPAND2(__VA_ARGS__))))
#define TRUCK_PP_EXPAND2(...) TRUCK_PP_EXPAND1(TRUCK_PP_EXPAND1(TRUCK_PP_EXPAND1(TRUCK_PP_EXPAND1(__VA_ARGS__))))
#define TRUCK_PP_EXPAND1(...) __VA_ARGS__
#define TRUCK_PP_FOR_EACH(m, ...) __VA_OPT__(TRUCK_PP_EXPAND(TRUCK_PP_FOR_EACH_STEP(m, __VA_ARGS__)))
#define TRUCK_PP_FOR_EACH_STEP(m, a, ...) m(a) __VA_OPT__(TRUCK_PP_FOR_EACH_AGAIN TRUCK_PP_PARENS(m, __VA_ARGS__))
#define TRUCK_PP_FOR_EACH_AGAIN() TRUCK_PP_FOR_EACH_STEP

#define TRUCK_PP_FIELD(m) .Field(#m, &Self::m)
#define TRUCK_PP_METHOD(m) .Method<&Self::m>(#m)
#define TRUCK_PP_STATIC(m) .Static(#m, &Self::m)
#define TRUCK_PP_STATIC_METHOD(m) .StaticMethod<&Self::m>(#m)

/// Registers each named data member of Self under its own name.
#define TRUCK_FIELDS(...) TRUCK_PP_FOR_EACH(TRUCK_PP_FIELD, __VA_ARGS__)
/// Registers each named member function of Self (no argument or one) under its own name.
#define TRUCK_METHODS(...) TRUCK_PP_FOR_EACH(TRUCK_PP_METHOD, __VA_ARGS__)
/// Registers each named static data member of Self under its own name.
#define TRUCK_STATICS(...) TRUCK_PP_FOR_EACH(TRUCK_PP_STATIC, __VA_ARGS__)
/// Registers each named static member function of Self under its own name.
#define TRUCK_STATIC_METHODS(...) TRUCK_PP_FOR_EACH(TRUCK_PP_STATIC_METHOD, __VA_ARGS__)

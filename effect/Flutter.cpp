// The flutter curve at each speed, as the editor and the tests call it.
#include "effect/FlutterCurve.h"
#include "effect/TMorvaEffect.h"

double TMorvaEffect::FlutterGen33(double step, FlutterState& state) const {
    return flutter_curve::Generate(step, state, kAt33Rpm.flutterAngleStep);
}

double TMorvaEffect::FlutterGen45(double step, FlutterState& state) const {
    return flutter_curve::Generate(step, state, kAt45Rpm.flutterAngleStep);
}

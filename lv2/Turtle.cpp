/*
 * Builds the bundle's two Turtle documents as strings. ManifestTurtle names the plug-in and its UI
 * and points both at the binary and at the description file. PluginTurtle writes the full
 * description: it walks the port table in index order (audio ports, then controls, then latency),
 * writing each port as a blank node joined by the next lambda. Names, ranges, defaults and the
 * latency bound are read from the hosted effect at the time of writing. Quoted escapes text into
 * string literals, and Decimal prints numbers that a host parses back to the same double.
 */
#include "lv2/Turtle.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "hosted/HostedEffect.h"
#include "lv2/Identifiers.h"
#include "lv2/PortTable.h"

namespace {

constexpr char kPrefixes[] =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n";

constexpr char kInstanceAccess[] = "<http://lv2plug.in/ns/ext/instance-access>";
constexpr int kMostSignificantDigits = 17;  // enough for a double to read back exactly

std::string Iri(const char* uri) { return std::string("<") + uri + ">"; }

// A Turtle string literal.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Only the two characters that would end or break a short string are escaped. For example,
        // a"b is written as "a\"b".
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The shortest decimal that reads back as the same number, always with a
// point, so Turtle takes it for a decimal rather than an integer.
std::string Decimal(double value) {
    char text[48] = {};
    // This tries one place, then two, and so on up to 17, keeping the first text that reads back
    // exactly. For example, 0.1 gives "0.1" and 1 gives "1.0", with no trailing zeros and never a
    // bare integer.
    for (int places = 1; places <= kMostSignificantDigits; ++places) {
        std::snprintf(text, sizeof text, "%.*f", places, value);
        if (std::strtod(text, nullptr) == value) return text;
    }
    // Too small for fixed places: Turtle reads the exponent form as a double.
    std::snprintf(text, sizeof text, "%.*e", kMostSignificantDigits - 1, value);
    return text;
}

void WriteAudioPort(std::ostringstream& out, const lv2ports::AudioPort& port) {
    out << "        a " << (port.input ? "lv2:InputPort" : "lv2:OutputPort") << " , lv2:AudioPort ;\n"
        << "        lv2:index " << port.index << " ;\n"
        << "        lv2:symbol " << Quoted(port.symbol) << " ;\n"
        << "        lv2:name " << Quoted(port.name) << " ;\n";
}

void WriteControlPort(std::ostringstream& out, const lv2ports::ControlPort& port, HostedEffect& effect) {
    // The slider record supplies the comment, the default and the range. lv2:name comes from
    // parameterName, the name VST hosts show.
    const SliderRecord& slider = effect.parameter(port.parameter);
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << port.index << " ;\n"
        << "        lv2:symbol " << Quoted(port.symbol) << " ;\n"
        << "        lv2:name " << Quoted(effect.parameterName(port.parameter)) << " ;\n"
        << "        rdfs:comment " << Quoted(slider.name) << " ;\n"
        << "        lv2:default " << Decimal(slider.defaultValue) << " ;\n"
        << "        lv2:minimum " << Decimal(slider.minimum) << " ;\n"
        << "        lv2:maximum " << Decimal(slider.maximum) << " ;\n";
    switch (port.kind) {
        case lv2ports::ControlKind::Enumeration:
            // The scale points always come from kRpmChoices, and in the port table only rpm has
            // this kind.
            out << "        lv2:portProperty lv2:integer , lv2:enumeration ;\n";
            for (std::size_t i = 0; i < lv2ports::kRpmChoices.size(); ++i) {
                const lv2ports::ScalePoint& point = lv2ports::kRpmChoices[i];
                // The first point opens the property and later points are comma-joined. For
                // example: lv2:scalePoint [ rdfs:label "33 1/3" ; rdf:value 0.0 ] , [ rdfs:label
                // "45" ; rdf:value 1.0 ] ;
                out << (i == 0 ? "        lv2:scalePoint " : " , ") << "[ rdfs:label " << Quoted(point.label)
                    << " ; rdf:value " << Decimal(point.value) << " ]";
            }
            out << " ;\n";
            break;
        case lv2ports::ControlKind::Toggle: out << "        lv2:portProperty lv2:integer , lv2:toggled ;\n"; break;
        // Plain numbers carry only the default and range written above.
        case lv2ports::ControlKind::Number: break;
    }
}

// This is an output port reporting latency in frames, bounded by 0 and the hosted instance's
// latency() at the time of writing.
void WriteLatencyPort(std::ostringstream& out, HostedEffect& effect) {
    out << "        a lv2:OutputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << lv2ports::kLatency << " ;\n"
        << "        lv2:symbol " << Quoted(lv2ports::kLatencySymbol) << " ;\n"
        << "        lv2:name " << Quoted(lv2ports::kLatencyName) << " ;\n"
        << "        lv2:designation lv2:latency ;\n"
        << "        lv2:portProperty lv2:reportsLatency , lv2:integer , pprops:notOnGUI ;\n"
        << "        units:unit units:frame ;\n"
        << "        lv2:minimum 0.0 ;\n"
        << "        lv2:maximum " << Decimal(effect.latency()) << " ;\n";
}

}  // namespace

std::string ManifestTurtle(const std::string& binary, const std::string& description) {
    std::ostringstream out;
    out << kPrefixes << "\n"
        << Iri(lv2ids::kPluginUri) << "\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary <" << binary << "> ;\n"
        << "    rdfs:seeAlso <" << description << "> .\n\n"
        << Iri(lv2ids::kUiUri) << "\n"
        << "    a ui:X11UI ;\n"
        << "    ui:binary <" << binary << "> ;\n"
        << "    rdfs:seeAlso <" << description << "> .\n";
    // binary and description go inside angle brackets exactly as given, so relative paths stay
    // relative IRIs.
    return out.str();
}

std::string PluginTurtle(HostedEffect& effect) {
    std::ostringstream out;
    out << kPrefixes << "\n"
        << Iri(lv2ids::kPluginUri) << "\n"
        << "    a lv2:Plugin , lv2:SimulatorPlugin , doap:Project ;\n"
        << "    doap:name " << Quoted(effect.effectName()) << " ;\n"
        << "    doap:maintainer [ foaf:name " << Quoted(effect.vendorName()) << " ] ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options , state:threadSafeRestore ;\n"
        << "    lv2:extensionData state:interface ;\n"
        << "    ui:ui " << Iri(lv2ids::kUiUri) << " ;\n"
        << "    lv2:port [\n";
    // first suppresses the separator before the first port. Each later call closes the previous
    // blank node and opens the next, so ten ports get nine separators.
    bool first = true;
    auto next = [&] {
        if (!first) out << "    ] , [\n";
        first = false;
    };
    for (const lv2ports::AudioPort& port : lv2ports::kAudioPorts) {
        next();
        WriteAudioPort(out, port);
    }
    for (const lv2ports::ControlPort& port : lv2ports::kControlPorts) {
        next();
        WriteControlPort(out, port, effect);
    }
    // The latency port comes after both loops, matching its index after the controls.
    next();
    WriteLatencyPort(out, effect);
    // This closes the last node and the plug-in statement, then describes the UI. Parent and
    // instance access are required because Lv2Ui::Create returns null without them.
    out << "    ] .\n\n"
        << Iri(lv2ids::kUiUri) << "\n"
        << "    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:parent , ui:idleInterface , " << kInstanceAccess << " ;\n"
        << "    lv2:optionalFeature ui:resize , ui:noUserResize , ui:fixedSize ;\n"
        << "    lv2:extensionData ui:idleInterface .\n";
    return out.str();
}

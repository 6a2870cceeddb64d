// The runtime's value arithmetic, run in Node on the embedded XBaseCore.js:
// decimals shown, display texts, typed texts and device ids, the reading
// of events without the XML parser, and devices coming back online.
// Usage: node WebRuntimeValues.mjs PATH/XBaseCore.js ; exits 0 when all pass.
import fs from "node:fs";
import vm from "node:vm";

const context = vm.createContext({ alert: (t) => { throw new Error("alert: " + t); }, document: {}, window: {}, setTimeout, clearTimeout });
vm.runInContext(fs.readFileSync(process.argv[2], "utf8"), context);
const run = (expression) => vm.runInContext(expression, context);

const entry = (fields) => { const e = Object.assign({ unit: "dB" }, fields); e.decimals = context.XdecimalsShown(e); return e; };
// A mapped parameter's texts as the page lists them ("Names", -10 to 3).
const names = ["N-10", "N-9", "N-8", "N-7", "N-6", "N-5", "N-4", "N-3", "N-2", "N-1", "N0", "N1", "N2", "N3"];
const cases = [
    // [entry fields, raw value, shown text]
    [{ precision: 0, step: 1 }, 123, "123dB"],
    [{ precision: 1, step: 1 }, 123, "12.3dB"],
    [{ precision: 1, step: 0 }, 123, "12.3dB"],
    [{ precision: 1, step: 1 }, -45, "-4.5dB"],
    [{ precision: 2, step: 1 }, 123, "1.23dB"],
    [{ precision: 2, step: 10 }, 123, "1.2dB"],
    [{ precision: 2, step: 100 }, 150, "2dB"],
    [{ precision: 3, step: 5 }, 1500, "1.500dB"],
    [{ mapStr: true, str: ["Off", "Low", "Mid"] }, 2, "MiddB"],
    [{ mapStr: true, str: ["Off", "Low", "Mid"] }, 3, "3dB"],
    [{ mapStr: true, str: ["Off", "Low"], precision: 1, step: 1 }, 5, "0.5dB"],
    [{ mapStr: true, str: ["Off", "Low"], precision: 1, step: 1 }, 10, "LowdB"],
    // The texts run from the parameter's minimum up, not from display value 0.
    [{ mapStr: true, str: names, min: -10, max: 3 }, -10, "N-10dB"],
    [{ mapStr: true, str: names, min: -10, max: 3 }, 0, "N0dB"],
    [{ mapStr: true, str: names, min: -10, max: 3 }, 3, "N3dB"],
    [{ mapStr: true, str: names, min: -10, max: 3 }, 4, "4dB"],
    [{ mapStr: true, str: ["Two", "Three"], min: 2, max: 3 }, 2, "TwodB"],
    [{ mapStr: true, str: ["Two", "Three"], min: 2, max: 3 }, 0, "0dB"],
    [{ mapStr: true, str: ["Off", "On"], min: 0, precision: 1, step: 10 }, 1, "OndB"],
];
let failed = 0;

for (const [fields, raw, expected] of cases) {
    const shown = context.XdisplayText(entry(fields), raw);
    if (shown !== expected) { failed++; console.log(`FAIL ${JSON.stringify(fields)} raw ${raw}: "${shown}", expected "${expected}"`); }
}

const typed = [["12.3", 123], ["12.3dB", 123], [" -4.56 ", -46], ["1e1", 100], ["abc", null], ["", null], ["12.3.4", null], ["0x10", null]];

for (const [text, expected] of typed) {
    const raw = context.XparseDisplayText(entry({ precision: 1, step: 1 }), text);
    if (raw !== expected) { failed++; console.log(`FAIL typed "${text}": ${raw}, expected ${expected}`); }
}

const ids = [
    ["XdeviceKey(0x0012345678AB)", "78187493547"],
    ["XdeviceKey('0x0012345678AB')", "78187493547"],
    ["XdeviceKey('0x123456789ABCDEF')", "81985529216486895"],
    ["XdeviceHex(0x0012345678AB)", "0012345678AB"],
    ["XdeviceHex(5)", "000000000005"],
    ["XdeviceHex('0x123456789ABCDEF')", "123456789ABCDEF"],
    ["XparameterKey(0x0012345678AB, 'Gain', 3, 12, 0, 0, 1) === XparameterKey('0x0012345678AB', 'Gain', '3', '12', '0', '0', '1')", true],
];

for (const [expression, expected] of ids) {
    const value = run(expression);
    if (value !== expected) { failed++; console.log(`FAIL ${expression}: ${value}, expected ${expected}`); }
}

// Events read without the XML parser: [data, the DSP and HEARTBEAT elements
// as "TAG k=v ...", or null for data left to the XML parser].
const dsp = '<DSP DEV="0x0012345678AB" NAME="Gain" MT="0" MOD="9" CH="0" AUX="0" PARAM="1" V="-45"/>';
const events = [
    [dsp, ["DSP DEV=0x0012345678AB NAME=Gain MT=0 MOD=9 CH=0 AUX=0 PARAM=1 V=-45"]],
    ['<?xml version="1.0"?>\n<HEARTBEAT DEV="0x0012345678AB"/>\n' + dsp + "\n", ["HEARTBEAT DEV=0x0012345678AB", "DSP DEV=0x0012345678AB NAME=Gain MT=0 MOD=9 CH=0 AUX=0 PARAM=1 V=-45"]],
    ['<DSP NAME = "Main Room (2)" V="" />', ["DSP NAME=Main Room (2) V="]],
    ["", []],
    ['<DSP NAME="A &amp; B" V="1"/>', null],        // an entity
    ['<DSP NAME="A\tB" V="1"/>', null],            // white space the XML parser normalises
    ['<DSP V="1" V="2"/>', null],                   // a repeated attribute
    ['<DSP V="1"></DSP>', null],                    // not empty
    ['<KAVREL><DSP V="1"/></KAVREL>', null],        // nested
    ['<DSP V="1"/> stray', null],
    ['<DSP V=1/>', null],
    ['<ERROR/>', []],
];

for (const [data, expected] of events) {
    const doc = context.XreadPlainElements(data);
    const shown = doc === null ? null
                : [...doc.getElementsByTagName("HEARTBEAT"), ...doc.getElementsByTagName("DSP")]
                      .map((e) => [e.tagName, ...Object.keys(e.attributes).map((k) => k + "=" + e.getAttribute(k))].join(" "));
    if (JSON.stringify(shown) !== JSON.stringify(expected)) { failed++; console.log(`FAIL event ${JSON.stringify(data)}: ${JSON.stringify(shown)}`); }
}

if (context.XreadPlainElements("<ERROR/>").getElementsByTagName("ERROR").length !== 1) { failed++; console.log("FAIL an ERROR element is found"); }
if (context.XreadPlainElements(dsp).getElementsByTagName("DSP")[0].getAttribute("AUXX") !== null) { failed++; console.log("FAIL a missing attribute is not null"); }

// Devices back from offline: one page read at a time serves all that came
// back before it was sent; a device goes online only with a value of its
// own from such a read, drawn before its overlay goes.
{
    const sent = [];
    context.G_pageIndex = 3;
    context.XrequestGet = (url, done, ended) => sent.push({ url, done, ended });
    const seen = {};
    for (const id of [1, 2]) {
        const entry = { started: true, pending: false, min: -1000, max: 1000, deviceKeys: [String(id)] };
        entry.display = (v) => { entry.shown = v; };
        entry.offElement = { style: {} };
        Object.defineProperty(entry.offElement.style, "visibility", { set: (v) => { if (v === "hidden") seen[id] = entry.shown; } });
        run("G_deviceList")[String(id)] = { online: false, returning: false, reading: false, count: 0, entries: [entry] };
        run("G_keyMap")[context.XparameterKey(id, "Gain", 0, 9, 0, 0, 1)] = [entry];
    }
    const value = (id, v) => `<DSP DEV="0x${context.XdeviceHex(id)}" NAME="Gain" MT="0" MOD="9" CH="0" AUX="0" PARAM="1" V="${v}"/>`;
    const answer = (i, text) => { if (sent[i]) { sent[i].done({ status: 200, responseText: text }); if (sent[i].ended) sent[i].ended(); } };
    const online = () => [1, 2].map((id) => run("G_deviceList")[String(id)].online).join(",");
    const steps = [];
    context.XdeviceAlive("0x000000000001");
    context.XdeviceAlive("0x000000000002");
    context.XdeviceAlive("0x000000000001");
    steps.push(sent.length === 1 && online() === "false,false");
    answer(0, value(1, -150));
    steps.push(online() === "true,false" && seen[1] === -150);
    context.XdeviceAlive("0x000000000002");
    steps.push(sent.length === 2);
    context.XdeviceAlive("0x000000000002");
    answer(1, value(2, 70));
    steps.push(sent.length === 2 && online() === "true,true" && seen[2] === 70);
    if (steps.some((ok) => !ok)) { failed++; console.log(`FAIL devices coming back: ${JSON.stringify(steps)} reads ${sent.length} online ${online()} seen ${JSON.stringify(seen)}`); }
}

console.log(failed === 0 ? "all value cases pass" : failed + " value cases fail");
process.exit(failed === 0 ? 0 : 1);

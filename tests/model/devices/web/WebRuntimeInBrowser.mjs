// Drives a compiled site in headless Chromium over the DevTools protocol (a
// pipe, no downloads) against PHP's built-in server and the websim stand-in
// box. Usage: node WebRuntimeInBrowser.mjs ROOT PORT SHOTS WEBSIM PLAN.json
// ROOT holds www/, conf/, bin/, tmp/pipe and state/; PLAN names the objects.
// Prints one line per check; exits 0 when all pass.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { Cdp, sleep, startChromium } from "../../../support/XDevToolsPipe.mjs";

const [root, port, shots, websim, planFile] = process.argv.slice(2);
const plan = JSON.parse(fs.readFileSync(planFile, "utf8"));
const base = `http://127.0.0.1:${port}`;
const children = [];
const failures = [];
const alerts = [];

function log(text) { process.stdout.write(text + "\n"); }
function check(ok, what) { log((ok ? "ok   " : "FAIL ") + what); if (!ok) failures.push(what); return ok; }
/** Polls fn (in this process) until it answers truly or timeoutMs passes; its last answer. */
async function until(fn, timeoutMs = 8000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        let v;
        try { v = fn(); } catch (e) { v = undefined; }
        if (v || Date.now() > end) return v;
        await sleep(50);
    }
}

function finish(code) {
    // php-cli's workers outlive their master: the server runs as a process
    // group of its own, and the whole group goes.
    for (const c of children.reverse()) {
        try { if (c.group) process.kill(-c.pid, "SIGKILL"); else c.kill("SIGKILL"); } catch (e) {}
    }
    process.exit(code);
}

setTimeout(() => { log("FAIL the browser check ran past its time limit"); finish(3); }, 240000).unref();

function sim(...args) { return execFileSync("python3", [websim, "--root", root, ...args], { encoding: "utf8" }); }
function tcpLog() {
    const f = path.join(root, "state", "tcpclient.log");
    return fs.existsSync(f) ? fs.readFileSync(f, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l).args) : [];
}
function readPageCalls(page) {
    const f = path.join(root, "state", "readpage.log");
    return fs.existsSync(f) ? fs.readFileSync(f, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l)).filter((r) => r.page === page).length : 0;
}
function stateValue(param) {
    const v = JSON.parse(fs.readFileSync(path.join(root, "state", "values.json"), "utf8"));
    return v[`0x0012345678AB|${plan.module}|0|9|0|0|${param}`];
}

let cdp, session;
const page = (method, params) => cdp.send(method, params, session);

async function evaluate(expression) {
    const r = await page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error("evaluate: " + JSON.stringify(r.exceptionDetails).slice(0, 400));
    return r.result.value;
}
async function waitFor(expression, timeoutMs = 5000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        let v;
        try { v = await evaluate(expression); } catch (e) { v = undefined; }
        if (v) return v;
        if (Date.now() > end) return v;
        await sleep(100);
    }
}
async function navigate(url) {
    const loaded = cdp.once("Page.loadEventFired");
    await page("Page.navigate", { url });
    await loaded;
}
async function navigateBy(expression) {
    const loaded = cdp.once("Page.loadEventFired");
    await evaluate(expression);
    await loaded;
}
async function screenshot(name) {
    const r = await page("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(shots, name), Buffer.from(r.data, "base64"));
}
async function centreOf(id) {
    return evaluate(`(() => { const r = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
                              return { x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width, h: r.height }; })()`);
}
async function mouse(type, x, y) {
    await page("Input.dispatchMouseEvent", { type, x, y, button: "left", buttons: type === "mouseReleased" ? 0 : 1, clickCount: 1 });
}
/** The page's object groups, and the composited layers that draw, as
    Chromium reports them with the next frame that commits. */
async function drawnLayers() {
    let layers = null;
    const takeLayers = (m) => { if (m.method === "LayerTree.layerTreeDidChange" && m.params.layers) layers = m.params.layers; };
    cdp.listeners.push(takeLayers);
    await page("LayerTree.enable");
    // The tree is sent with a frame that commits: the page's colour changes by a level until one does.
    for (let i = 0; i < 20 && !layers; i++) {
        await evaluate(`document.body.style.backgroundColor = "rgb(0, 0, ${i % 2})"; true`);
        await waitFor("false", 250);
    }
    await page("LayerTree.disable");
    cdp.listeners = cdp.listeners.filter((l) => l !== takeLayers);
    await evaluate(`document.body.style.backgroundColor = ""; true`);
    return { groups: await evaluate("document.getElementsByClassName('XObjectGroup').length"),
             drawing: (layers || []).filter((l) => l.drawsContent).length };
}
// The outer elements of the page's objects that show values, in list order.
const shownRoots = `G_objectList.filter(e => e && e.started && typeof e.display === "function").map(e => document.getElementById(e.objName + "_Obj"))`;
async function click(id) {
    const c = await centreOf(id);
    await mouse("mousePressed", c.x, c.y);
    await mouse("mouseReleased", c.x, c.y);
}
const text = (id) => `document.getElementById(${JSON.stringify(id)}).value`;
const visible = (id) => `getComputedStyle(document.getElementById(${JSON.stringify(id)})).visibility === "visible"`;
// An LED's lamp is lit when it shows and its colour fills it: unlit, it
// paints only the dark lamp's colour on a square at its centre.
const lit = (id) => `(${visible(id)}) && getComputedStyle(document.getElementById(${JSON.stringify(id)})).backgroundColor !== "rgba(0, 0, 0, 0)"
                     && getComputedStyle(document.getElementById(${JSON.stringify(id)})).backgroundClip === "border-box"`;

//==============================================================================
async function main() {
    sim("install");

    const php = spawn("php", ["-S", `127.0.0.1:${port}`, "-t", path.join(root, "www")],
                      { env: { ...process.env, PHP_CLI_SERVER_WORKERS: "6" }, stdio: ["ignore", "ignore", "ignore"],
                        detached: true });
    php.group = true;
    children.push(php);
    children.push(spawn("python3", [websim, "--root", root, "writer"], { stdio: "ignore" }));

    for (let i = 0; i < 100; i++) {
        try { if ((await fetch(base + "/index.html")).ok) break; } catch (e) {}
        await sleep(100);
    }

    const chrome = startChromium(root);
    children.push(chrome);
    cdp = new Cdp(chrome);

    session = await cdp.openPage();
    cdp.listeners.push((m) => {
        if (m.method === "Page.javascriptDialogOpening" && m.sessionId === session) {
            alerts.push(m.params.message);
            page("Page.handleJavaScriptDialog", { accept: true });
        }
    });

    // Home page and login.
    await navigate(base + "/index.html");
    const buttons = await evaluate(`[...document.querySelectorAll(".XPageButton")].map(b => b.value)`);
    check(JSON.stringify(buttons) === JSON.stringify(["Main Room", "Lobby", "All Kinds", "Load"]), "the home page lists the pages: " + buttons);
    await screenshot("home.png");

    await navigateBy(`[...document.querySelectorAll(".XPageButton")].find(b => b.value === "Lobby").click()`);
    check(await evaluate("location.pathname") === "/Lobby.html", "Lobby opens without a login");

    // A protected page opened directly (a bookmark, a typed address) asks
    // for its password as the home page's button does, and shows nothing.
    await navigate(base + "/Main_Room.html");
    check(await waitFor(`location.pathname === "/cgi/XLogin.php" && document.body.innerText.includes("Please enter password for control page")`),
          "Main Room opened directly asks for its password");
    check(await evaluate("location.search") === "?PAGE=Main_Room.html", "the login is for the page opened: " + await evaluate("location.search"));

    await navigate(base + "/cgi/XLogin.php?PAGE=Main_Room.html");
    check((await evaluate("document.body.innerText")).includes("Please enter password for control page"), "Main Room asks for its password");
    await screenshot("login.png");
    await navigateBy(`document.querySelector("input[name=password]").value = "nope"; document.forms[0].submit()`);
    check((await evaluate("document.body.innerText")).includes("Incorrect Password"), "a wrong password gives \"Incorrect Password\"");
    await navigate(base + "/cgi/XLogin.php?PAGE=Main_Room.html");
    await navigateBy(`document.querySelector("input[name=password]").value = "pw"; document.forms[0].submit()`);
    check(await evaluate("location.pathname") === "/Main_Room.html", "the right password opens Main Room");
    await navigate(base + "/cgi/XLogin.php?PAGE=Main_Room.html");
    check(await evaluate("location.pathname") === "/Main_Room.html", "a second visit does not ask again");
    check(await evaluate(`fetch("/cgi/XDSPReadPage.php?PAGE=0").then((r) => r.text()).then((t) => t.includes("<DSP_DATA>") && !t.includes("ERROR"))`),
          "the unlocked session reads Main Room's values");

    // Live values with decimals, units and mapped texts.
    sim("set", "0x0012345678AB", plan.module, "0", "9", "0", "0", "1", "123");
    sim("set", "0x0012345678AB", plan.module, "0", "9", "0", "0", "3", "2");
    sim("set", "0x0012345678AB", plan.module, "0", "9", "0", "0", "2", "0");
    await navigate(base + "/Lobby.html");
    check(await waitFor(`${text(plan.gainDial + "_Value")} === "12.3dB"`), "raw 123 with precision 1 shows \"12.3dB\"");
    check(await waitFor(`${text(plan.modeDial + "_Value")} === "Mid"`), "a mapped value shows its text \"Mid\"");
    check(await waitFor(`!(${visible(plan.led + "_Off")})`, 4000), "the Lobby's objects come online with the heartbeats");
    await screenshot("lobby.png");
    sim("set", "0x0012345678AB", plan.module, "0", "9", "0", "0", "1", "-45");
    check(await waitFor(`${text(plan.gainDial + "_Value")} === "-4.5dB" && ${text(plan.gainSlider + "_Value")} === "-4.5dB"`),
          "a change on the box reaches both objects of the parameter through the event stream");

    // The widest texts of the gain, in every value box of the page and in a
    // fader of a dropped one's size: value and unit show whole, not cut.
    const clipped = `[...document.querySelectorAll("input[id$=_Value]")].filter((f) => f.scrollWidth > f.clientWidth)
                                                                       .map((f) => f.id + " " + f.value + " " + f.scrollWidth + ">" + f.clientWidth)`;
    for (const [raw, shown] of [["-99", "-9.9dB"], ["-800", "-80.0dB"], ["200", "20.0dB"]]) {
        sim("set", "0x0012345678AB", plan.module, "0", "9", "0", "0", "1", raw);
        const arrived = await waitFor(`${text(plan.narrowFader + "_Value")} === ${JSON.stringify(shown)}`);
        const cut = await evaluate(clipped);
        check(arrived && cut.length === 0, `a fader's box shows "${shown}" whole` + (cut.length ? ": cut " + cut.join(", ") : ""));
        if (raw === "-800")
            await screenshot("lobby-widest.png");
    }
    sim("set", "0x0012345678AB", plan.module, "0", "9", "0", "0", "1", "-45");
    await waitFor(`${text(plan.narrowFader + "_Value")} === "-4.5dB"`);

    // A toggle press writes through tcpclient and comes back as an event.
    const before = tcpLog().length;
    check(stateValue(2) === 0, "the box's Mute starts at 0");
    check(await waitFor(`!(${lit(plan.led + "_OnMask")})`, 3000), "the LED on the same parameter is dark while Mute is 0");
    await click(plan.toggle + "_Action");
    await until(() => tcpLog().length > before && stateValue(2) === 1);
    const writes = tcpLog().slice(before);
    check(JSON.stringify(writes[0]) === JSON.stringify(["0012345678AB", "0", plan.module, "0", "W", "9", "0", "0", "2", "1"]),
          "tcpclient receives the id, 0, NAME, MT, W, MOD, CH, AUX, PARAM and 1: " + JSON.stringify(writes[0]));
    check(stateValue(2) === 1, "the box's Mute is now 1");
    check(await waitFor(lit(plan.led + "_OnMask"), 3000), "the LED on the same parameter lights from the event stream");

    // A write the box's client fails (the device out of reach) is told as
    // the failure it is, and the box keeps its value.
    sim("writes", "fail");
    const failedStart = tcpLog().length;
    await click(plan.toggle + "_Action");
    check(await until(() => alerts.includes("Failed to update DSP parameter!"), 5000),
          "a write the client fails shows \"Failed to update DSP parameter!\": " + JSON.stringify(alerts));
    check(tcpLog().length > failedStart && stateValue(2) === 1, "the failed write ran the client and the box kept Mute at 1");
    alerts.splice(0, alerts.length);
    sim("writes", "work");
    // The toggle shows the value the page sent (0); the next press sends 1.
    const workingStart = tcpLog().length;
    await click(plan.toggle + "_Action");
    await until(() => tcpLog().length > workingStart);
    check(await waitFor(`!G_objectList.find(e => e && e.objName === ${JSON.stringify(plan.toggle)}).pending && G_writeQueue.length === 0`, 4000)
          && JSON.stringify(tcpLog().slice(workingStart).map((a) => a[9])) === '["1"]' && stateValue(2) === 1 && alerts.length === 0,
          "the next write goes through without an alert: " + JSON.stringify(tcpLog().slice(workingStart)));

    // A burst of slider moves sends fewer writes, the last one carrying the last value.
    const burstStart = tcpLog().length;
    const slit = await centreOf(plan.gainSlider + "_Slit");
    await mouse("mousePressed", slit.x - slit.w / 2 + 2, slit.y);
    for (let i = 0; i <= 20; i++)
        await page("Input.dispatchMouseEvent", { type: "mouseMoved", x: slit.x - slit.w / 2 + 2 + (slit.w - 4) * i / 20, y: slit.y, button: "left", buttons: 1 });
    await mouse("mouseReleased", slit.x + slit.w / 2 - 2, slit.y);
    const shown = await evaluate(`G_objectList.find(e => e && e.objName === ${JSON.stringify(plan.gainSlider)}).value`);
    await until(() => stateValue(1) === shown);
    const burst = tcpLog().slice(burstStart).filter((a) => a[8] === "1");
    check(burst.length >= 1 && burst.length < 21 && burst[burst.length - 1][9] === String(shown),
          `21 moves sent ${burst.length} writes, the last with the shown value ${shown}`);
    check(stateValue(1) === shown, "the box holds the slider's last value");

    // A value arriving while a write is pending is not shown on that object only
    // (the slider's last write answered first).
    await waitFor(`!G_objectList.find(e => e && e.objName === ${JSON.stringify(plan.gainSlider)}).pending`, 10000);
    const pending = await evaluate(`(() => {
        const dial = G_objectList.find(e => e && e.objName === ${JSON.stringify(plan.gainDial)});
        const slider = G_objectList.find(e => e && e.objName === ${JSON.stringify(plan.gainSlider)});
        XuserChange(dial, 50);
        XprocessXml(XparseXml('<DSP DEV="0x0012345678AB" NAME=${JSON.stringify(plan.module)} MT="0" MOD="9" CH="0" AUX="0" PARAM="1" V="77"/>'));
        return [dial.value, slider.value];
    })()`);
    check(JSON.stringify(pending) === "[50,77]", "a value received during a pending write skips only that object: " + pending);
    await waitFor("false", 500);

    // Writes of one object go one at a time: a change made while the box has
    // not answered the last write waits for that answer, and then only the
    // latest value goes.
    const serial = await evaluate(`(async () => {
        const slider = G_objectList.find(e => e && e.objName === ${JSON.stringify(plan.gainSlider)});
        const real = XrequestGet, sent = [], answers = [];
        const pause = (ms) => new Promise((r) => setTimeout(r, ms));
        XrequestGet = (url, done, ended) => { sent.push(new URLSearchParams(url.split("?")[1]).get("V")); answers.push(ended || (() => {})); };
        try {
            XuserChange(slider, 10);
            await pause(400);
            XuserChange(slider, 20);
            XuserChange(slider, 30);
            await pause(400);
            const unanswered = sent.join(",");
            answers.shift()();
            await pause(400);
            const answered = sent.join(",");
            answers.shift()();
            return [unanswered, answered, slider.pending];
        } finally {
            XrequestGet = real;
        }
    })()`);
    check(JSON.stringify(serial) === '["10","10,30",false]', "a change during an unanswered write goes after its answer: " + JSON.stringify(serial));

    // Typed values: clamped to the offered range; a text that is no number
    // puts the shown value back.
    const typeInto = (id, typed) => evaluate(`(() => { const f = document.getElementById(${JSON.stringify(id)});
        f.focus(); f.value = ${JSON.stringify(typed)};
        f.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", keyCode: 13, bubbles: true }));
        return [f.value, G_objectList.find(e => e && e.objName === ${JSON.stringify(id.replace("_Value", ""))}).value]; })()`);
    const clamped = await typeInto(plan.gainSlider + "_Value", "999");
    const restored = await typeInto(plan.gainSlider + "_Value", "loud");
    check(JSON.stringify(clamped) === '["20.0dB",200]' && JSON.stringify(restored) === '["20.0dB",200]',
          "a typed 999 is clamped to 20.0dB and a typed word puts it back: " + clamped + " / " + restored);
    check(await until(() => stateValue(1) === 200), "the clamped value reaches the box");

    // Touch works as the mouse: one tap on the dial's down button is one step.
    const dialValue = `G_objectList.find(e => e && e.objName === ${JSON.stringify(plan.gainDial)}).value`;
    // The dial first takes the clamped value back from the box's event stream.
    await waitFor(`${dialValue} === 200`);
    const beforeTap = await evaluate(dialValue);
    const down = await centreOf(plan.gainDial + "_Down");
    await page("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: down.x, y: down.y }] });
    await page("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await waitFor("false", 300);
    check(await evaluate(dialValue) === beforeTap - 1, `a tap on the dial's down button steps once: ${beforeTap} to ${await evaluate(dialValue)}`);

    // On the load page in a low window (the page's own is 1280 x 900), the
    // last row lies far below it. A value it gets there shows in the first
    // frame after the page is scrolled to it, and that frame is the whole
    // drawing: nothing of it comes a frame later.
    await page("Emulation.setDeviceMetricsOverride", { width: 1300, height: 400, deviceScaleFactor: 1, mobile: false });
    await navigate(base + "/Load.html");
    const far = await evaluate(`(() => {
        const e = G_objectList.filter(e => e && e.started && e.objType === "Dial").sort((a, b) => b.y - a.y)[0];
        return { name: e.objName, module: e.modName[0], mod: e.modNum[0], param: e.param[0], min: e.uimin, max: e.uimax, y: e.y }; })()`);
    const farValue = `G_objectList.find(e => e && e.objName === ${JSON.stringify(far.name)}).value`;
    const setFar = (v) => sim("set", "0x0012345678AB", far.module, "0", String(far.mod), "0", "0", String(far.param), String(v));
    const nextFrame = () => evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))");
    const shot = async () => (await page("Page.captureScreenshot", { format: "png" })).data;
    const toBottom = "window.scrollTo(0, document.documentElement.scrollHeight)";
    // Values reach the page once its event stream is open: the heartbeats tell.
    check(await waitFor(`!(${visible(far.name + "_Off")})`, 6000), "the load page's last dial comes online");
    setFar(far.min);
    check(await waitFor(`${farValue} === ${far.min}`, 6000), "the last dial takes its lowest value");
    await evaluate(toBottom);
    await waitFor("false", 600);
    const atMin = await shot();
    await evaluate("window.scrollTo(0, 0)");
    await nextFrame();
    setFar(far.max);
    check(await waitFor(`${farValue} === ${far.max}`, 6000), `the last dial, ${far.y - 400} px below the window, takes its highest value`);
    await evaluate(toBottom);
    await nextFrame();
    const firstFrame = await shot();
    await waitFor("false", 600);
    const settled = await shot();
    fs.writeFileSync(path.join(shots, "load-bottom.png"), Buffer.from(settled, "base64"));
    check(firstFrame !== atMin && firstFrame === settled,
          "scrolled to, the last row shows the value it got below the window in its first frame");
    // Each group of objects is drawn on one composited layer: a second value
    // box's text in a group made Chromium start a layer of its own there.
    const { groups, drawing } = await drawnLayers();
    // Beside the groups: the page, its header, its Home button and its scroll bars.
    check(groups >= 100 && drawing > 0 && drawing <= groups + 5,
          `the load page's ${groups} object groups are drawn on ${drawing} layers, one each and the page's own`);
    await page("Emulation.setDeviceMetricsOverride", { width: 1280, height: 900, deviceScaleFactor: 1, mobile: false });

    // Every object of "All Kinds" starts where its entry says, in its group
    // or not.
    await navigate(base + "/All_Kinds.html");
    const misplaced = await evaluate(`G_objectList.filter(e => e && e.objType).filter(e => {
        const o = document.getElementById(e.objName + "_Obj");
        const g = o && o.offsetParent && o.offsetParent.classList.contains("XObjectGroup") ? o.offsetParent : null;
        return !e.started || !o || o.offsetLeft + (g ? g.offsetLeft : 0) !== e.x || o.offsetTop + (g ? g.offsetTop : 0) !== e.y; })
        .map(e => e.objName + ":" + e.objType)`);
    const started = await evaluate(`G_objectList.filter(e => e && e.objType).length`);
    check(misplaced.length === 0 && started >= 30, `all ${started} objects start at their x and y` + (misplaced.length ? ": " + misplaced : ""));
    // A group's box spans rows where its objects do, over objects of other
    // groups: a point of every object still finds that object.
    const covered = await evaluate(`${shownRoots}.filter(o => {
        const r = o.getBoundingClientRect(), hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return !hit || !o.contains(hit); }).map(o => o.id)`);
    check(covered.length === 0, "every object that shows values takes the points on it" + (covered.length ? ": " + covered : ""));
    // A group's layer is bounded by its clip: unbounded, it counted as lying
    // over the page's later objects, which Chromium then drew on layers of
    // their own (16 layers here, not 12). Beside the groups, as on the load
    // page: the page, its header, its Home button and its scroll bars.
    const mixed = await drawnLayers();
    check(mixed.groups > 0 && mixed.drawing > 0 && mixed.drawing <= mixed.groups + 5,
          `the ${mixed.groups} object groups of a page of all kinds and its other objects are drawn on ${mixed.drawing} layers`);
    // The objects that show values are drawn in layer groups of a few, in
    // the page's order, each group of one z-index: the page stacks as its
    // objects did.
    const ungrouped = await evaluate(`(() => {
        const roots = ${shownRoots};
        return roots.filter((o, i) => {
            const g = o.parentElement;
            return !g.classList.contains("XObjectGroup") || g.childElementCount > 5 || g.style.zIndex !== getComputedStyle(o).zIndex
                || (i > 0 && !(roots[i - 1].compareDocumentPosition(o) & Node.DOCUMENT_POSITION_FOLLOWING)); }).map(o => o.id); })()`);
    check(ungrouped.length === 0, "every object that shows values is drawn in a group of at most five of its z-index, in page order" + (ungrouped.length ? ": " + ungrouped : ""));
    // A colour toggle in its group shows its on and off colours as it is
    // clicked, each a step short of opaque, which keeps the group one layer.
    const colourToggle = await evaluate(`(() => {
        const e = G_objectList.find(e => e && e.started && e.objType === "ToggleColorButton");
        e.objColor = "rgb(200, 10, 20)"; e.objOffColor = "rgb(10, 20, 200)";
        return e.objName; })()`);
    const toggleColour = `getComputedStyle(document.getElementById(${JSON.stringify(colourToggle + "_Obj")})).backgroundColor`;
    const toggleColours = [];
    for (let i = 0; i < 2; i++) {
        const before = await evaluate(toggleColour);
        await click(colourToggle + "_Action");
        await waitFor(`${toggleColour} !== ${JSON.stringify(before)}`, 2000);
        toggleColours.push(await evaluate(toggleColour));
    }
    check(toggleColours.includes("rgba(200, 10, 20, 0.996)") && toggleColours.includes("rgba(10, 20, 200, 0.996)"),
          "a colour toggle clicked twice shows its on and off colours in its group: " + toggleColours.join(", "));
    // Its writes end before the writes below are counted.
    await waitFor(`G_writeQueue.length === 0 && !G_objectList.find(e => e && e.objName === ${JSON.stringify(colourToggle)}).pending`, 4000);
    check(await waitFor(`!(${visible(plan.allKindsLed + "_Off")})`, 4000), "the bound LED of All Kinds is online");
    await screenshot("allkinds-online.png");

    // A preset button without a device list writes its preset through its own
    // address and is framed while the box reports that preset.
    const presetStart = tcpLog().length;
    await click(plan.allKindsPreset + "_Action");
    await until(() => tcpLog().length > presetStart);
    await waitFor("false", 300);
    const preset = tcpLog().slice(presetStart);
    check(preset.length === 1 && preset[0][2] === "CTLW_WIDGET" && preset[0][8] === "1" && preset[0][9] === "1000",
          "the preset button writes preset 1000 once: " + JSON.stringify(preset));
    check(await waitFor(`getComputedStyle(document.getElementById(${JSON.stringify(plan.allKindsPreset + "_Action")})).borderTopColor === "rgb(0, 255, 0)"`, 2000),
          "the current preset's button is framed lime");

    sim("heartbeats", "off");
    const stopped = Date.now();
    const off = await waitFor(visible(plan.allKindsLed + "_Off"), 7000);
    const offAfter = (Date.now() - stopped) / 1000;
    check(off && offAfter >= 2.0 && offAfter <= 5.5, `without heartbeats the overlay shows after ${offAfter.toFixed(1)} s (the fourth check)`);
    await screenshot("allkinds-offline.png");
    // While the page cannot hear the device, its value changes there; the
    // page shows the device online only with the device's value. What the
    // LED shows is taken as its overlay goes, before anything else runs.
    const ledEntry = `G_objectList.find(e => e && e.objName === ${JSON.stringify(plan.allKindsLed)})`;
    const address = await evaluate(`(e => [XdeviceHex(e.device[0]), e.modName[0], e.modType[0], e.modNum[0], e.channel[0], e.aux[0], e.param[0]]
                                          .map(String))(${ledEntry})`);
    const litBefore = await evaluate(lit(plan.allKindsLed + "_OnMask"));
    await evaluate(`window.XlitAsLive = null;
        new MutationObserver(() => { if (window.XlitAsLive === null && !(${visible(plan.allKindsLed + "_Off")})) window.XlitAsLive = ${lit(plan.allKindsLed + "_OnMask")}; })
            .observe(document.getElementById(${JSON.stringify(plan.allKindsLed + "_Off")}), { attributes: true }); true`);
    sim("set", "0x" + address[0], ...address.slice(1), litBefore ? "0" : "1");
    sim("heartbeats", "on");
    const back = Date.now();
    check(await waitFor(`!(${visible(plan.allKindsLed + "_Off")})`, 3000) && Date.now() - back < 2500, "the next heartbeat takes the overlay away");
    check(await evaluate("window.XlitAsLive") === !litBefore,
          `the LED shows the device's value as it comes back online (${litBefore ? "dark" : "lit"}), not the one from before the outage`);

    // Without server-sent events the page reads itself once a second.
    const { identifier } = await page("Page.addScriptToEvaluateOnNewDocument", { source: "window.EventSource = undefined;" });
    const readsBefore = readPageCalls(1);
    await navigate(base + "/Lobby.html");
    await waitFor("false", 3600);
    const reads = readPageCalls(1) - readsBefore;
    check(reads >= 3 && reads <= 6, `without EventSource the page read itself ${reads} times in 3.6 s`);
    await page("Page.removeScriptToEvaluateOnNewDocument", { identifier });

    // Writes the server pages refuse; nothing runs for them.
    const refusedStart = tcpLog().length;
    const write = (query, headers) => fetch(base + "/cgi/XDSPWrite.php?" + query, { headers }).then((r) => r.text());
    const good = `DEV=0x0012345678AB&NAME=${plan.module}&MT=0&MOD=9&CH=0&AUX=0&PARAM=2&V=0`;
    check((await write(good, {})).includes("ERROR"), "a write without the page's request header (another origin) is refused");
    check((await write(good.replace(plan.module, plan.module + "%3Bid"), { "X-Requested-With": "XMLHttpRequest" })).includes("ERROR"),
          "a NAME with \";\" is refused");
    check((await write(good.replace("DEV=0x0012345678AB", "DEV=0x10012345678AB"), { "X-Requested-With": "XMLHttpRequest" })).includes("ERROR"),
          "a wider device id is refused, not cut");
    check((await write(good.replace("PARAM=2", "PARAM=5"), { "X-Requested-With": "XMLHttpRequest" })).includes("ERROR"),
          "a parameter shown only on a locked page is refused without its session");
    check(tcpLog().length === refusedStart, "nothing ran for the refused writes");
    check((await write(good, { "X-Requested-With": "XMLHttpRequest" })).startsWith("Success"), "the same write from a page runs");

    const read = (query) => fetch(base + "/cgi/XDSPRead.php?" + query).then((r) => r.text());
    const readQuery = `DEV=0x0012345678AB&NAME=${plan.module}&MOD=9&CH=0&AUX=0&PARAM=2`;
    check((await read(readQuery)).includes(`PARAM="2" V="0"`), "XDSPRead.php reads one parameter");
    check((await read(readQuery.replace("MOD=9", "MOD=9%3Bls"))).includes("ERROR"), "XDSPRead.php refuses a MOD that is no number");

    // Reads of a locked page's values need its session, as writes do.
    const lockedReadsBefore = readPageCalls(0);
    check((await fetch(base + "/cgi/XDSPReadPage.php?PAGE=0").then((r) => r.text())).includes("ERROR"),
          "XDSPReadPage.php refuses the locked page without its session");
    check(readPageCalls(0) === lockedReadsBefore, "nothing ran for the refused page read");
    check(!(await fetch(base + "/cgi/XDSPReadPage.php?PAGE=1").then((r) => r.text())).includes("ERROR"),
          "XDSPReadPage.php reads an open page without a session");
    check((await read(readQuery.replace("PARAM=2", "PARAM=5"))).includes("ERROR"),
          "XDSPRead.php refuses a parameter shown only on a locked page without its session");

    // Every spelling of the protected parameter's numbers, through every
    // server page that reads or writes a value, without the session: nothing
    // protected comes back and nothing runs.
    const lockedWrite = good.replace("PARAM=2", "PARAM=5");
    const lockedRead = readQuery.replace("PARAM=2", "PARAM=5");
    const spellings = [["MT", "01"], ["MT", "-0"], ["MOD", "09"], ["MOD", "+9"], ["MOD", "9.0"], ["CH", "-0"], ["CH", "00"],
                       ["AUX", "-00"], ["PARAM", "05"], ["PARAM", "+5"], ["PARAM", "5%20"], ["PARAM", "%205"], ["PARAM", "0x5"],
                       ["PARAM", "5e0"], ["PARAM", "4294967301"]];
    const spell = (query, field, text) => query.replace(new RegExp(`(^|&)${field}=[^&]*`), `$1${field}=${text}`);
    const spelledStart = tcpLog().length;
    const leaks = [];
    for (const [field, text] of spellings) {
        const w = await write(spell(lockedWrite, field, text), { "X-Requested-With": "XMLHttpRequest" });
        if (!w.includes("ERROR")) leaks.push(`XDSPWrite ${field}=${text}: ${w.trim()}`);
        if (field !== "MT") {
            const r = await read(spell(lockedRead, field, text));
            if (!r.includes("ERROR") || r.includes("PARAM=")) leaks.push(`XDSPRead ${field}=${text}: ${r.trim()}`);
        }
    }
    check(leaks.length === 0 && tcpLog().length === spelledStart,
          "no spelling of the protected parameter's numbers passes the gate" + (leaks.length ? ": " + leaks.join("; ") : ""));
    check((await write(good.replace("PARAM=2", "PARAM=77"), { "X-Requested-With": "XMLHttpRequest" })).includes("ERROR")
          && (await read(readQuery.replace("PARAM=2", "PARAM=77"))).includes("ERROR"),
          "a parameter no page lists is refused, not open");

    const pageSpellings = ["00", "-0", "+0", "0%20", "0.0", "0x0"];
    const lockedPageReads = readPageCalls(0);
    const pageLeaks = [];
    for (const text of pageSpellings) {
        const r = await fetch(base + "/cgi/XDSPReadPage.php?PAGE=" + text).then((r) => r.text());
        if (!r.includes("ERROR") || r.includes("PARAM=")) pageLeaks.push(`${text}: ${r.trim()}`);
    }
    check(pageLeaks.length === 0 && readPageCalls(0) === lockedPageReads,
          "no spelling of the locked page's index reads it" + (pageLeaks.length ? ": " + pageLeaks.join("; ") : ""));

    // The event stream without the session carries the heartbeats and the
    // open parameters, never the protected one, however the box spells it.
    const streamed = await (async () => {
        const abort = new AbortController();
        const response = await fetch(base + "/cgi/XDSPUpdate.php", { signal: abort.signal });
        const reader = response.body.getReader();
        const decoder = new TextDecoder();
        let text = "";
        const pump = (async () => { try { for (;;) { const { value, done } = await reader.read(); if (done) break; text += decoder.decode(value); } } catch (e) {} })();
        const end = Date.now() + 5000;
        while (!text.includes(": open") && Date.now() < end) await sleep(50);
        sim("set", "0x0012345678AB", plan.module, "0", "9", "0", "0", "5", "55");
        // One burst of lines, the last of them open: it must come through at once.
        const burst = [];
        for (const [field, spelled] of [["MT", "01"], ["MOD", "09"], ["CH", "-0"], ["AUX", "00"], ["PARAM", "05"]]) {
            const attributes = { MT: "0", MOD: "9", CH: "0", AUX: "0", PARAM: "5", [field]: spelled };
            burst.push(`<DSP DEV="0x0012345678AB" NAME="${plan.module}" MT="${attributes.MT}" MOD="${attributes.MOD}" CH="${attributes.CH}" `
                       + `AUX="${attributes.AUX}" PARAM="${attributes.PARAM}" V="66"/>`);
        }
        burst.push(`<KAVREL><DSP DEV="0x0012345678AB" NAME="${plan.module}" MT="0" MOD="9" CH="0" AUX="0" PARAM="5" V="67"/></KAVREL>`);
        burst.push(`<DSP DEV="0x0012345678AB" NAME="${plan.module}" MT="0" MOD="9" CH="0" AUX="0" PARAM="2" V="1"/>`);
        sim("send", burst.join("\n"));
        const sent = Date.now();
        while (!(text.includes('PARAM="2"') && text.includes("HEARTBEAT")) && Date.now() < sent + 8000) await sleep(50);
        abort.abort();
        await pump;
        return text;
    })();
    check(streamed.includes('PARAM="2" V="1"') && streamed.includes("<HEARTBEAT") && !streamed.includes('PARAM="5"')
          && !/PARAM="0?5"|V="6[67]"|V="55"/.test(streamed),
          "the event stream without the session leaves out the protected parameter: " + JSON.stringify(streamed.slice(0, 300)));

    // The session that logged in gets the protected parameter on its stream
    // (from a page loaded afresh: the last one ran without EventSource).
    await navigate(base + "/index.html");
    const unlockedStream = evaluate(`new Promise((resolve) => {
        const source = new EventSource("cgi/XDSPUpdate.php");
        const seen = [];
        source.onopen = () => { window.unlockedStreamOpen = true; };
        source.onmessage = (e) => { seen.push(e.data); if (e.data.includes('PARAM="5"')) { source.close(); resolve(seen); } };
        setTimeout(() => { source.close(); resolve(seen); }, 15000);
    })`);
    // A value set before the stream is open would pass it by.
    await waitFor("window.unlockedStreamOpen === true", 10000);
    sim("set", "0x0012345678AB", plan.module, "0", "9", "0", "0", "5", "56");
    const seenUnlocked = await unlockedStream;
    check(seenUnlocked.some((d) => d.includes('PARAM="5" V="56"')), "the unlocked session's stream carries the protected parameter");

    const reply = await fetch(base + "/cgi/XLogin.php?PAGE=..%2Fconf%2Fpassword.conf").then((r) => r.text());
    check(!reply.includes("<PASSWORD>"), "the login page takes page names only");

    // The session cookie stays away from scripts and other sites.
    const cookie = (await fetch(base + "/cgi/XLogin.php?PAGE=Main_Room.html")).headers.get("set-cookie") || "";
    check(/HttpOnly/i.test(cookie) && /SameSite=Strict/i.test(cookie), "the session cookie is HttpOnly and SameSite=Strict: " + cookie);

    // Two blocks of one page in password.conf: the last one counts.
    const passwords = path.join(root, "conf", "password.conf");
    const kept = fs.readFileSync(passwords, "utf8");
    fs.writeFileSync(passwords, "<KAVREL>\n<PAGE>\n  <PAGE_NAME>Lobby.html</PAGE_NAME>\n  <PASSWORD>first</PASSWORD>\n</PAGE>\n"
                              + "<PAGE>\n  <PAGE_NAME>Lobby.html</PAGE_NAME>\n  <PASSWORD>last</PASSWORD>\n</PAGE>\n</KAVREL>");
    const login = (password) => fetch(base + "/cgi/XLogin.php?PAGE=Lobby.html",
                                      { method: "POST", redirect: "manual", body: new URLSearchParams({ password }) });
    const first = await login("first");
    const last = await login("last");
    check(first.status === 200 && (await first.text()).includes("Incorrect Password") && last.status === 303
          && last.headers.get("location") === "../Lobby.html", "of two blocks for one page the last password counts");

    // A protected page whose name is no page file (an empty name made
    // ".html"): what it guards cannot be told, so nothing is handed out.
    fs.writeFileSync(passwords, kept.replace("</KAVREL>", "<PAGE>\n  <PAGE_NAME>.html</PAGE_NAME>\n  <PASSWORD>x</PASSWORD>\n</PAGE>\n</KAVREL>"));
    check((await read(readQuery)).includes("ERROR")
          && (await fetch(base + "/cgi/XDSPReadPage.php?PAGE=1").then((r) => r.text())).includes("ERROR"),
          "a protected page the gate cannot place locks every value, not none");
    fs.writeFileSync(passwords, kept);

    // The page now polls: the event streams of the earlier pages have ended
    // and their pipes are gone.
    const pipes = () => fs.readdirSync(path.join(root, "tmp", "pipe")).filter((f) => /^pipe\d+$/.test(f));
    const pipeEnd = Date.now() + 9000;
    while (pipes().length > 0 && Date.now() < pipeEnd)
        await sleep(200);
    check(pipes().length === 0, "a closed page's event pipe is removed: " + pipes());

    // Wrong passwords are slowed per client: after a few within a minute the
    // login is refused, the right password included, without being compared.
    const mainLogin = (password) => fetch(base + "/cgi/XLogin.php?PAGE=Main_Room.html",
                                          { method: "POST", redirect: "manual", body: new URLSearchParams({ password }) });
    const guesses = [];
    for (let i = 0; i < 6; i++)
        guesses.push((await mainLogin("guess" + i)).status);
    const throttled = await mainLogin("pw");
    check(guesses.slice(-1)[0] === 429 && guesses.filter((s) => s === 200).length <= 5 && throttled.status === 429
          && (await throttled.text()).includes("Too many failed logins"),
          "repeated wrong passwords are refused for a while, the right one too: " + guesses + " / " + throttled.status);

    check(alerts.length === 0, "no alert was shown" + (alerts.length ? ": " + JSON.stringify(alerts) : ""));
}

main().then(() => finish(failures.length === 0 ? 0 : 1), (e) => { log("FAIL " + (e && e.stack || e)); finish(2); });

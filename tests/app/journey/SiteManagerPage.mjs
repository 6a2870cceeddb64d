// A person at a browser on the site manager's pages, in headless Chromium
// (over the DevTools pipe), for SiteManagerRoadOnScreen.py: the box's home
// page opened, the page's button clicked, its password typed into the login
// form and sent with Enter, and the page's fader dragged with the mouse.
// Usage: node SiteManagerPage.mjs BASE PAGE PASSWORD FOLDER
// BASE is the box's address ("http://198.18.0.11/"), PAGE the page's button
// on the home page, FOLDER takes the browser's profile and the pictures
// "home.png", "login.png", "page.png", "dragged.png" and "followed-V.png"
// for each value V followed ("offline.png" and "back-online.png" for an outage).
// Prints, a line each: "online" once the fader came online, "moved MS" (the
// fader's first move) when the drag ended, "value N" once the box answered the write; then, for
// each line "follow V" read from stdin, "followed V MS" once the page shows
// V (MS: the clock's milliseconds since the epoch), and for a line "outage"
// what outage() below says. "FAIL ..." and exit status 1 for anything else.
import fs from "node:fs";
import path from "node:path";
import readline from "node:readline";
import { Cdp, endBrowserWalk, openWatchedPage, sleep, startChromium } from "../../support/XDevToolsPipe.mjs";

const [base, pageButton, password, folder] = process.argv.slice(2);
let chrome;

const finish = (code, text) => endBrowserWalk(chrome, code, text);

setTimeout(() => finish(3, "FAIL the browser ran past its time limit"), 300000).unref();
const say = (text) => process.stdout.write(text + "\n");

async function main() {
    chrome = startChromium(folder);
    const cdp = new Cdp(chrome);
    const { page, evaluate, alerts } = await openWatchedPage(cdp, 1024, 768);
    // A loaded machine's php server may take long over its first answers.
    const waitFor = async (what, expression, timeoutMs = 60000) => {
        const end = Date.now() + timeoutMs;
        for (;;) {
            const v = await evaluate(expression);
            if (v)
                return v;
            if (Date.now() > end)
                finish(1, "FAIL " + what + " (" + (await evaluate("location.href + ' ' + document.title")) + ")"
                          + (alerts.length ? " alerts: " + alerts.join(" | ") : ""));
            await sleep(50);
        }
    };
    const shot = async (name) => {
        const picture = await page("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(path.join(folder, name), Buffer.from(picture.data, "base64"));
    };
    const centreOf = (selector) => evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
        if (!e) return null; const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2, top: r.top, height: r.height }; })()`);
    const mouse = (type, x, y) => page("Input.dispatchMouseEvent", { type, x, y, button: "left",
                                                                     buttons: type === "mouseReleased" ? 0 : 1, clickCount: 1 });
    const click = async (at) => { await mouse("mousePressed", at.x, at.y); await mouse("mouseReleased", at.x, at.y); };

    // The box's home page lists the pages by their buttons.
    await page("Page.navigate", { url: base });
    const button = `input.XPageButton[value=${JSON.stringify(pageButton)}]`;
    await waitFor("no button for the page on the home page", `!!document.querySelector(${JSON.stringify(button)})`);
    await shot("home.png");
    await click(await centreOf(button));

    // The page's password, typed into the login form and sent with Enter.
    await waitFor("no password asked for the page", `!!document.querySelector("input[type=password]")`);
    await shot("login.png");
    await click(await centreOf("input[type=password]"));
    await page("Input.insertText", { text: password });
    for (const type of ["keyDown", "keyUp"])
        await page("Input.dispatchKeyEvent", { type, key: "Enter", code: "Enter", windowsVirtualKeyCode: 13,
                                                text: type === "keyDown" ? "\r" : undefined });

    // The page, its fader online once the box's heartbeats for the processor reach it.
    await waitFor("the page did not open after the login",
                  `document.readyState === "complete" && typeof G_objectList !== "undefined" && !!document.querySelector(".XVerticalSliderObject")`);
    const object = (await evaluate(`document.querySelector(".XVerticalSliderObject").id`)).replace(/_Obj$/, "");
    await waitFor("the fader did not come online", `getComputedStyle(document.getElementById(${JSON.stringify(object + "_Off")})).visibility === "hidden"`);
    await shot("page.png");
    say("online");

    // The thumb dragged up most of the slit.
    const thumb = await centreOf("#" + object + "_Thumb");
    const slit = await centreOf("#" + object + "_Slit");
    const top = slit.top + slit.height * 0.2;
    await mouse("mousePressed", thumb.x, thumb.y);
    let moved;
    for (let i = 1; i <= 10; i++) {
        await mouse("mouseMoved", thumb.x, thumb.y + (top - thumb.y) * i / 10);
        moved = moved || Date.now();
    }
    await mouse("mouseReleased", thumb.x, top);
    say("moved " + moved);

    const entry = `G_objectList.find(e => e && e.objName === ${JSON.stringify(object)})`;
    await waitFor("the box did not answer the fader's write", `!${entry}.pending`);
    await shot("dragged.png");
    say("value " + (await evaluate(`${entry}.value`)));

    // The processor's own changes, followed through the page's event stream.
    for await (const line of readline.createInterface({ input: process.stdin })) {
        if (line === "outage") {
            await outage(object, waitFor, evaluate, shot);
            continue;
        }
        const wanted = line.match(/^follow (-?\d+)$/);
        if (!wanted)
            break;
        await waitFor("the page did not follow the processor to " + wanted[1], `${entry}.value === ${Number(wanted[1])}`, 30000);
        say("followed " + wanted[1] + " " + Date.now());
        await shot("followed-" + wanted[1] + ".png");
    }
    finish(alerts.length ? 1 : 0, alerts.length ? "FAIL alerts: " + alerts.join(" | ") : "done");
}

/** The processor out of reach: "offline MS" once the fader's overlay shows,
    then "live TEXT", TEXT the fader's value box as the overlay went (taken
    before anything else of the page ran). */
async function outage(object, waitFor, evaluate, shot) {
    const off = JSON.stringify(object + "_Off"), box = JSON.stringify(object + "_Value");
    await waitFor("the fader did not go offline", `getComputedStyle(document.getElementById(${off})).visibility === "visible"`, 90000);
    say("offline " + Date.now());
    await shot("offline.png");
    await evaluate(`window.XshownAsLive = null;
        new MutationObserver(() => {
            if (window.XshownAsLive === null && getComputedStyle(document.getElementById(${off})).visibility === "hidden")
                window.XshownAsLive = document.getElementById(${box}).value;
        }).observe(document.getElementById(${off}), { attributes: true }); true`);
    await waitFor("the fader did not come back online", "window.XshownAsLive !== null", 90000);
    say("live " + (await evaluate("window.XshownAsLive")));
    await shot("back-online.png");
}

main().catch((e) => finish(2, "FAIL " + e.message));

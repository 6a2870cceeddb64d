// Opens a page the simulated site manager serves in headless Chromium (over
// the DevTools pipe) and drags a slider's thumb along its slit with mouse
// input, as a user would. Usage: node SiteManagerFader.mjs URL OBJECT FOLDER [FOLLOW]
// URL is the page, OBJECT the slider's name ("X_1"), FOLDER a scratch folder
// for the browser's profile and the screenshots "fader.png" and
// "followed.png". Prints the value the slider shows after the drag ("value
// N"); exits 0 when the slider came online and moved. With FOLLOW, the page
// is then kept open until its slider shows FOLLOW, the value the caller has
// the processor take after it read "value N" ("followed FOLLOW").
import fs from "node:fs";
import path from "node:path";
import { Cdp, endBrowserWalk, openWatchedPage, sleep, startChromium } from "../../../support/XDevToolsPipe.mjs";

const [url, object, folder, follow] = process.argv.slice(2);
let chrome;

const finish = (code, text) => endBrowserWalk(chrome, code, text);

setTimeout(() => finish(3, "FAIL the fader walk ran past its time limit"), 90000).unref();

async function main() {
    chrome = startChromium(folder);
    const cdp = new Cdp(chrome);
    const { page, evaluate, alerts } = await openWatchedPage(cdp);
    const waitFor = async (expression, timeoutMs) => {
        const end = Date.now() + timeoutMs;
        for (;;) {
            const v = await evaluate(expression);
            if (v || Date.now() > end) return v;
            await sleep(100);
        }
    };

    await page("Page.navigate", { url });
    if (!(await waitFor(`document.readyState === "complete" && typeof G_objectList !== "undefined"`, 20000)))
        finish(1, "FAIL the page did not load: " + alerts.join(" | ") + " " + (await evaluate(`document.readyState + " " + location.href + " "
            + JSON.stringify(performance.getEntriesByType("resource").map(e => e.name + ":" + Math.round(e.duration)))`)));

    // Online once the box's heartbeats for the processor reach the page.
    const off = `getComputedStyle(document.getElementById(${JSON.stringify(object + "_Off")})).visibility`;
    if (!(await waitFor(`${off} === "hidden"`, 20000)))
        finish(1, "FAIL the slider did not come online: " + (await evaluate(off)) + " " + alerts.join(" | ") + " "
            + (await evaluate(`JSON.stringify([...document.scripts].map(e => e.src + ":" + (performance.getEntriesByName(e.src)[0] || {}).responseStatus))`)));

    const slit = await evaluate(`(() => { const r = document.getElementById(${JSON.stringify(object + "_Slit")}).getBoundingClientRect();
                                          return { x: r.left, y: r.top + r.height / 2, w: r.width }; })()`);
    const mouse = (type, x) => page("Input.dispatchMouseEvent", { type, x, y: slit.y, button: "left",
                                                                 buttons: type === "mouseReleased" ? 0 : 1, clickCount: 1 });
    await mouse("mousePressed", slit.x + 2);
    for (let i = 0; i <= 10; i++)
        await mouse("mouseMoved", slit.x + 2 + (slit.w * 0.75) * i / 10);
    await mouse("mouseReleased", slit.x + 2 + slit.w * 0.75);

    // The value is told once the page's write of it has been answered.
    const entry = `G_objectList.find(e => e && e.objName === ${JSON.stringify(object)})`;
    await waitFor(`!${entry}.pending`, 20000);
    const value = await evaluate(`${entry}.value`);
    const shot = await page("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(folder, "fader.png"), Buffer.from(shot.data, "base64"));
    if (typeof value !== "number" || alerts.length !== 0 || follow === undefined)
        finish(typeof value === "number" && alerts.length === 0 ? 0 : 1, "value " + value + (alerts.length ? " alerts: " + alerts.join(" | ") : ""));

    process.stdout.write("value " + value + "\n");
    const shown = `${entry}.value`;
    const followed = await waitFor(`${shown} === ${Number(follow)}`, 30000);
    const after = await page("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(folder, "followed.png"), Buffer.from(after.data, "base64"));
    finish(followed && alerts.length === 0 ? 0 : 1, followed ? "followed " + follow
        : "FAIL the slider shows " + (await evaluate(shown)) + ", not " + follow
          + ((await evaluate(shown.replace(/\.value$/, ".pending"))) ? ", a write of its still unanswered" : "") + (alerts.length ? " alerts: " + alerts.join(" | ") : ""));
}

main().catch((e) => finish(2, "FAIL " + e.message));

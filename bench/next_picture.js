// How long 「次へ」 takes to show the next picture on a phone: a 390 x 844 screen at 3x, on a
// network of 10 Mbit/s down and 40 ms each way. For each picture page given, the page is opened
// and left until its network is idle (the neighbours' pictures fetched ahead, where the page
// does so), then 次へ is clicked, and the time from the click until the next page has painted
// its picture (its largest contentful paint) is printed, with whether that picture came from the
// cache. Each page is measured in the same browser as it is and, as the baseline, with the cache
// off, which is the same page without fetching ahead; the rounds alternate, medians printed.
//
// Usage: node bench/next_picture.js NODE_PREFIX ROUNDS URL…  (NODE_PREFIX holds puppeteer-core,
// as a lighthouse installation does; Chromium at $CHROME_PATH or /usr/bin/chromium.)
const [prefix, roundsText, ...urls] = process.argv.slice(2);
const rounds = Number(roundsText) || 5;
const puppeteer = require(`${prefix}/node_modules/puppeteer-core`);

async function clickToPicture(browser, url, cacheOff) {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                          hasTouch: true});
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: cacheOff});
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8});
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForNetworkIdle({idleTime: 500, timeout: 120000});
  // The click as the page gets it, kept for the next page of the same tab.
  await page.evaluate(() => document.getElementById('next').addEventListener(
      'click', () => { sessionStorage.clicked = Date.now(); }, true));
  await Promise.all([page.waitForNavigation({waitUntil: 'load', timeout: 120000}),
                    page.click('#next')]);
  const clicked = Number(await page.evaluate(() => sessionStorage.clicked));
  // The paint of the next page's picture, in the same clock as the click.
  // The entry of the picture itself: a text may be painted, and counted, before it.
  const shown = await page.evaluate(() => new Promise(resolve => {
    const photo = document.getElementById('photo');
    new PerformanceObserver(list => {
      for (const e of list.getEntries())
        if (e.element === photo || (photo.currentSrc && e.url === photo.currentSrc))
          resolve(performance.timeOrigin + (e.renderTime || e.loadTime || e.startTime));
    }).observe({type: 'largest-contentful-paint', buffered: true});
  }));
  const cached = await page.evaluate(() => {
    const entry = performance.getEntriesByName(document.getElementById('photo').currentSrc)[0];
    return !!entry && entry.transferSize === 0;
  });
  await page.close();
  return {ms: shown - clicked, cached};
}

const median = values => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROME_PATH || '/usr/bin/chromium', headless: 'new',
    args: ['--no-sandbox']});
  try {
    for (const url of urls) {
      const ahead = [], cold = [];
      let fromCache = 0;
      for (let r = 0; r < rounds; ++r) {
        const run = await clickToPicture(browser, url, false);
        ahead.push(run.ms);
        if (run.cached) ++fromCache;
        cold.push((await clickToPicture(browser, url, true)).ms);
      }
      const a = median(ahead), c = median(cold);
      console.log(`${url}\n  次へ until the picture is painted, median of ${rounds}: ` +
                  `${a.toFixed(0)} ms (goal 200 ms or less), its picture from the cache in ` +
                  `${fromCache} of ${rounds}; cache off: ${c.toFixed(0)} ms; ratio ` +
                  `${(a / c).toFixed(3)}`);
    }
  } finally {
    await browser.close();
  }
})().catch(e => { console.error(e); process.exit(1); });

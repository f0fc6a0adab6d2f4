// Added to a test copy of a sheet: measures what the browser laid out and
// writes what is wrong into a pre element of its own at the page's end,
// "clean" when nothing is.
(() => {
  const faults = [];
  const box = (e) => e.getBoundingClientRect();
  const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
                            Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
  const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 &&
                           a.bottom <= b.bottom + 0.5;
  const texts = [...document.querySelectorAll('svg.board text')].map((e) => ({text: e.textContent, r: box(e)}));
  for (let i = 0; i < texts.length; ++i)
    for (let j = i + 1; j < texts.length; ++j)
      if (overlap(texts[i].r, texts[j].r)) faults.push(`"${texts[i].text}" over "${texts[j].text}"`);
  // A text may stand in one chip's box, wholly (its number), and in no other.
  const chips = [...document.querySelectorAll('svg.board .chip rect')].map(box);
  for (const t of texts) {
    const covered = chips.filter((c) => overlap(t.r, c));
    if (covered.length > 1 || (covered.length === 1 && !inside(t.r, covered[0])))
      faults.push(`"${t.text}" over a chip's box`);
  }
  // Every chip's number is drawn, alone or in its place's list.
  const shown = new Set();
  for (const e of document.querySelectorAll('svg.board .number'))
    for (const item of e.textContent.split(/,\s*/)) {
      const [from, to] = item.split('–').map(Number);
      for (let k = from; k <= (to || from); ++k) shown.add(k);
    }
  const count = document.querySelectorAll('.job tbody tr').length;
  for (let k = 1; k <= count; ++k)
    if (!shown.has(k)) faults.push(`chip ${k} has no number on the drawing`);
  const page = document.documentElement;
  if (page.scrollWidth > page.clientWidth) faults.push(`the page is ${page.scrollWidth} px wide in ${page.clientWidth}`);
  const out = document.createElement('pre');
  out.id = 'measured';
  out.textContent = faults.length ? faults.join('\n') : 'clean';
  document.body.append(out);
})();

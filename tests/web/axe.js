// axe-core run in the page: the rules it breaks, each with the elements that
// break it, in a form an assertion prints readably.
import {createRequire} from 'node:module';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

export async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({path: axePath});
  }
  return page.evaluate(async () => {
    const result = await window.axe.run(document);
    if (!result.passes.length) throw new Error('axe-core checked nothing');
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.help} -- ` +
                                        v.nodes.map((n) => n.target.join(' ')).join(', '));
  });
}

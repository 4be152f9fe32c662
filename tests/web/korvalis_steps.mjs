// korvalis's first steps in a browser test, shared by the test files.
import { waitFor, pressFor } from './lib.mjs';

// korvalis: past the title box to the main menu.
export async function korvalisMainMenu(page, timeout) {
  await waitFor(page, 'Nyomj le egy tetszöleges gombot!', timeout);
  await pressFor(page, ' ', 'Adatbázis létrehozása vagy meglevö betöltése');
}

// Start, "Adatbázis betöltés": the picker, until it lists `listed`.
export async function openPicker(page, listed = '│ KONYVTAR.KDT <..>') {
  await pressFor(page, 's', '║ Adatbázis betöltés');
  await pressFor(page, 'Enter', listed);
}

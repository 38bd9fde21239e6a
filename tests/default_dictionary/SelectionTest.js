// The selection rule of data/ExtractNouns.js on forms given by hand: which forms make a
// word of the default dictionary, the е spellings, the stop-list, and the refusal of a
// dictionary in a format the reader does not know.
'use strict';

const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const x = require(path.join(__dirname, '..', '..', 'data', 'ExtractNouns.js'));

const tests = [];
const test = (name, fn) => tests.push([name, fn]);

test('a form counts when it is a common noun in the nominative singular or plural-only', () => {
    const cases = [
        ['NOUN,anim,masc sing,nomn', true],                  // ёж
        ['NOUN,inan,neut,Fixd sing,nomn', true],             // кофе, метро
        ['NOUN,inan,GNdr,Pltm plur,nomn', true],             // ножницы, сани
        ['NOUN,inan,masc,Sgtm,Infr sing,nomn', true],        // other marks do not matter
        ['NOUN,anim,masc plur,nomn', false],                 // ежи
        ['NOUN,inan,masc sing,gent', false],
        ['NOUN,inan,GNdr,Pltm plur,gent', false],
        ['ADJF,Qual masc,sing,nomn', false],                 // красивый
        ['INFN,impf,intr', false],                           // бегать
        ['NPRO,masc,1per sing,nomn', false],
    ];
    for (const g of ['Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Abbr', 'Init', 'Erro',
                     'Dist', 'V-be'])
        cases.push([`NOUN,inan,masc,${g} sing,nomn`, false]);
    for (const [tag, kept] of cases)
        assert.strictEqual(x.isPlayableNounTag(tag), kept, tag);
});

test('a word needs two Russian letters, a vowel among them, and nothing else', () => {
    const cases = [
        ['ёж', true], ['кофе', true], ['электростанция', true],
        ['я', false], ['мгм', false], ['кофе-брейк', false], ['Москва', false],
        ['tv', false], ['ёж2', false], ['', false], ['ёж\uFFFD', false],
    ];
    for (const [word, kept] of cases)
        assert.strictEqual(x.isPlayableSpelling(word), kept, word);
});

test('a word with ё also comes with е', () => {
    assert.deepStrictEqual(x.spellings('дом'), ['дом']);
    assert.deepStrictEqual(x.spellings('лёд'), ['лёд', 'лед']);
    assert.deepStrictEqual(x.spellings('ёлочка-ёё'), ['ёлочка-ёё', 'елочка-ее']);
});

test('the stop-list skips comments and blank lines, folds ё and rejects a non-word', () => {
    const words = x.parseStopList('# comment\r\n\r\n  ёлка \nдом\n', 'stop');
    assert.deepStrictEqual([...words].sort(), ['дом', 'елка']);
    assert.throws(() => x.parseStopList('дом\nДом\n', 'stop'), /stop:2: "Дом"/);
});

test('every form is judged by its own tags; the stop-list covers both spellings', () => {
    const forms = [
        ['сб', 'NOUN,inan,masc,Abbr,Fixd sing,nomn'],        // a linked lexeme's first form
        ['сборник', 'NOUN,inan,masc sing,nomn'],
        ['сборника', 'NOUN,inan,masc sing,gent'],
        ['роза', 'NOUN,anim,femn,Name sing,nomn'],           // a name and a flower
        ['роза', 'NOUN,inan,femn sing,nomn'],
        ['ёж', 'NOUN,anim,masc sing,nomn'],
        ['ежи', 'NOUN,anim,masc plur,nomn'],
        ['ножницы', 'NOUN,inan,GNdr,Pltm plur,nomn'],
        ['москва', 'NOUN,inan,femn,Sgtm,Geox sing,nomn'],
        ['ёлка', 'NOUN,inan,femn sing,nomn'],                // on the stop-list as "елка"
        ['елка', 'NOUN,inan,femn sing,nomn'],
        ['бегать', 'INFN,impf,intr'],
    ];
    const { words, stopped } = x.selectWords((visit) => forms.forEach(([w, t]) => visit(w, t)),
                                             x.parseStopList('елка\n', 'stop'));
    assert.deepStrictEqual(words, ['еж', 'ножницы', 'роза', 'сборник', 'ёж']);
    assert.strictEqual(stopped, 2);
});

test('a dictionary of another format or language is refused', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelorin-dicts-'));
    try {
        for (const meta of [[['format_version', '2.3'], ['language_code', 'ru']],
                            [['format_version', '2.4'], ['language_code', 'uk']]]) {
            fs.writeFileSync(path.join(dir, 'meta.json'), JSON.stringify(meta));
            assert.throws(() => x.forEachDictionaryForm(dir, () => {}),
                          /this reader knows format 2\.4 for ru/);
        }
        fs.writeFileSync(path.join(dir, 'meta.json'), '{');
        assert.throws(() => x.forEachDictionaryForm(dir, () => {}), /meta\.json/);
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
});

let failed = 0;
for (const [name, fn] of tests) {
    try {
        fn();
        console.log(`ok: ${name}`);
    } catch (e) {
        ++failed;
        console.log(`FAILED: ${name}\n${e.stack}`);
    }
}
console.log(`${tests.length - failed} passed, ${failed} failed`);
process.exitCode = failed ? 1 : 0;

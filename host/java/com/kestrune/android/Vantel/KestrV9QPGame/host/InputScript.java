package com.kestrune.android.Vantel.KestrV9QPGame.host;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

/**
 * The launcher's input script: one event a line, each line starting with the frame slot
 * before which it runs. Frame slots count the surface's frames from 0; while the view is
 * paused its slots pass without drawing. Blank lines and lines starting with '#' are skipped.
 *
 *   &lt;slot&gt; touch down|move|up &lt;x&gt; &lt;y&gt; &lt;pointer id&gt;
 *   &lt;slot&gt; key down|up &lt;android key code&gt;      (4 BACK, 82 MENU)
 *   &lt;slot&gt; accel &lt;x&gt; &lt;y&gt; &lt;z&gt;
 *   &lt;slot&gt; orient &lt;x&gt; &lt;y&gt; &lt;z&gt;
 *   &lt;slot&gt; pause
 *   &lt;slot&gt; resume
 *   &lt;slot&gt; text &lt;rest of the line&gt;           (the soft keyboard closes with this text)
 *   &lt;slot&gt; scene &lt;file&gt; &lt;right&gt; &lt;up&gt; &lt;ahead&gt;  (a scene file of the data folder shown in
 *                                         front of the game's camera; a plain file name)
 *   &lt;slot&gt; drive &lt;until&gt; &lt;x&gt; &lt;y&gt; &lt;radius&gt; &lt;pointer&gt; &lt;pedal x&gt; &lt;pedal y&gt; &lt;pointer&gt;
 *   &lt;slot&gt; tilt &lt;until&gt; &lt;full tilt&gt;
 *   &lt;slot&gt; kill &lt;until&gt;
 *   &lt;slot&gt; step &lt;name&gt; &lt;state&gt; &lt;page|-&gt; &lt;budget&gt; [&lt;shown&gt;]
 *   &lt;slot&gt; loading_text &lt;path&gt;
 *
 * A step is a point the run must reach: from its slot on, within budget frame slots, the
 * game's current state must be the one named (and its menu page the number given, or one
 * of the numbers of "33|34", '-' for any), on a frame that began with the game already
 * there: the frame on which a page is set still draws the page before it, so a step is met
 * on the next frame, the first that draws the page; with a shown count, on the frame that
 * draws it for that many frames, so that what a page does in its first frames (a count
 * going up) is over in the step's frame. Steps are met in the order of the
 * script; a step that does not come in time ends the run. A step's name is also the name of
 * the frame saved when it is met, which thus shows the step's page. A run with steps ends once every step is met and every loading text read.
 *
 * A loading text is read after the frame of its slot (or the first frame drawn after it):
 * the text that the loading screen's movie shows in its text field at that dotted path,
 * written to the log as "loading text &lt;path&gt; at frame &lt;n&gt;: "&lt;text&gt;"", or "(no loading
 * screen)" when none is up or its movie has no such field.
 *
 * A drive holds a finger on the race's steering wheel centred at (x, y) from its slot to
 * its until slot and, at each slot, turns it towards the player car's navigation line as
 * the game reports it after the last frame: the finger stands radius pixels from the
 * centre, above it, at the angle that steers the car at its line. A second finger holds
 * the pedal at (pedal x, pedal y) while the car heads close to its line and lets it go in
 * a bend taken too wide.
 *
 * A tilt drive steers the same way through the accelerometer, for the tilt control (the
 * game's first control scheme, which also accelerates by itself): at each slot the device
 * leans about its long axis by the steering fraction times full tilt (radians); at the
 * drive's end it lies level again.
 *
 * A kill ends the launcher with SIGKILL, as the system kills an application, before one
 * frame slot from its slot up to (not including) its until slot: the slot is drawn from
 * the run's kill seed (--kill-seed, else --seed), so that a run with the same seed is killed
 * at the same frame and runs with other seeds at other frames of the span. Nothing of the run is closed or
 * flushed by the library; standard output gets "kill slot=&lt;slot&gt; frame=&lt;frames drawn&gt;" first.
 */
final class InputScript {
    enum Kind { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, KEY_DOWN, KEY_UP, ACCEL, ORIENT, PAUSE, RESUME, TEXT, SCENE, DRIVE, TILT, KILL }

    static final class Event {
        final int slot;
        final Kind kind;
        final int[] ints;
        final float[] floats;
        final String text;
        final int line;

        Event(int slot, Kind kind, int[] ints, float[] floats, String text, int line) {
            this.slot = slot;
            this.kind = kind;
            this.ints = ints;
            this.floats = floats;
            this.text = text;
            this.line = line;
        }
    }

    static final class ParseError extends Exception {
        private static final long serialVersionUID = 1L;

        ParseError(String message) { super(message); }
    }

    /** A point the run must reach; see the class comment. */
    static final class Step {
        final int slot;
        final String name;
        final String state;
        final int[] pages;  // empty: any page
        final int budget;
        final int shown;  // the frames that must have drawn the page, at least 1

        Step(int slot, String name, String state, int[] pages, int budget, int shown) {
            this.slot = slot;
            this.name = name;
            this.state = state;
            this.pages = pages;
            this.budget = budget;
            this.shown = shown;
        }

        int lastSlot() { return slot + budget; }

        boolean matches(String currentState, int currentPage) {
            if (!currentState.equals(state)) return false;
            if (pages.length == 0) return true;
            for (int p : pages) {
                if (p == currentPage) return true;
            }
            return false;
        }

        /** The pages as the script wrote them: "any", "33" or "33|34". */
        String pagesText() {
            if (pages.length == 0) return "any";
            StringBuilder b = new StringBuilder();
            for (int p : pages) b.append(b.length() == 0 ? "" : "|").append(p);
            return b.toString();
        }
    }

    /** A loading text to read; see the class comment. */
    static final class LoadingText {
        final int slot;
        final String path;

        LoadingText(int slot, String path) {
            this.slot = slot;
            this.path = path;
        }
    }

    final List<Event> events = new ArrayList<>();
    final List<Step> steps = new ArrayList<>();
    final List<LoadingText> loadingTexts = new ArrayList<>();

    static InputScript load(Path file) throws IOException, ParseError {
        InputScript script = new InputScript();
        if (file == null) return script;
        List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
        for (int i = 0; i < lines.size(); ++i) {
            Step st = parseStep(lines.get(i), i + 1);
            if (st != null) {
                script.steps.add(st);
                continue;
            }
            LoadingText text = parseLoadingText(lines.get(i), i + 1);
            if (text != null) {
                script.loadingTexts.add(text);
                continue;
            }
            Event e = parse(lines.get(i), i + 1);
            if (e != null) script.events.add(e);
        }
        // Stable: lines of one slot keep their order.
        script.events.sort(Comparator.comparingInt(ev -> ev.slot));
        script.loadingTexts.sort(Comparator.comparingInt(t -> t.slot));
        return script;
    }

    static Event parse(String raw, int line) throws ParseError {
        String s = raw.trim();
        if (s.isEmpty() || s.startsWith("#")) return null;
        String[] w = s.split("\\s+");
        try {
            int slot = slotOf(w, line);
            String verb = w.length > 1 ? w[1] : "";
            switch (verb) {
                case "touch": {
                    need(w, 6, line);
                    Kind k = w[2].equals("down") ? Kind.TOUCH_DOWN : w[2].equals("move") ? Kind.TOUCH_MOVE
                            : w[2].equals("up") ? Kind.TOUCH_UP : null;
                    if (k == null) throw new ParseError("line " + line + ": touch down|move|up expected");
                    return new Event(slot, k, ints(w, 3, 3), null, null, line);
                }
                case "key": {
                    need(w, 4, line);
                    Kind k = w[2].equals("down") ? Kind.KEY_DOWN : w[2].equals("up") ? Kind.KEY_UP : null;
                    if (k == null) throw new ParseError("line " + line + ": key down|up expected");
                    return new Event(slot, k, ints(w, 3, 1), null, null, line);
                }
                case "drive": {
                    need(w, 10, line);
                    int[] v = ints(w, 2, 8);
                    if (v[0] <= slot) throw new ParseError("line " + line + ": a drive ends after its slot");
                    if (v[3] <= 0) throw new ParseError("line " + line + ": a drive needs a positive radius");
                    return new Event(slot, Kind.DRIVE, v, null, null, line);
                }
                case "tilt": {
                    need(w, 4, line);
                    int until = ints(w, 2, 1)[0];
                    float[] full = floats(w, 3, 1);
                    if (until <= slot) throw new ParseError("line " + line + ": a drive ends after its slot");
                    if (!(full[0] > 0.0f && full[0] < 1.5f)) {
                        throw new ParseError("line " + line + ": a tilt drive's full tilt is between 0 and 1.5 radians");
                    }
                    return new Event(slot, Kind.TILT, new int[] {until}, full, null, line);
                }
                case "kill": {
                    need(w, 3, line);
                    int until = ints(w, 2, 1)[0];
                    if (until <= slot) throw new ParseError("line " + line + ": a kill's span ends after its slot");
                    return new Event(slot, Kind.KILL, new int[] {until}, null, null, line);
                }
                case "accel":
                case "orient":
                    need(w, 5, line);
                    return new Event(slot, verb.equals("accel") ? Kind.ACCEL : Kind.ORIENT, null,
                            floats(w, 2, 3), null, line);
                case "pause":
                case "resume":
                    need(w, 2, line);
                    return new Event(slot, verb.equals("pause") ? Kind.PAUSE : Kind.RESUME, null, null, null, line);
                case "scene": {
                    need(w, 6, line);
                    if (!w[2].matches("[A-Za-z0-9_\\-][A-Za-z0-9_.\\-]*")) {
                        throw new ParseError("line " + line + ": a scene is a plain file name of the data folder");
                    }
                    return new Event(slot, Kind.SCENE, null, floats(w, 3, 3), w[2], line);
                }
                case "text": {
                    int at = s.indexOf("text") + 4;
                    String text = at < s.length() ? s.substring(at).trim() : "";
                    return new Event(slot, Kind.TEXT, null, null, text, line);
                }
                default:
                    throw new ParseError("line " + line + ": unknown event '" + verb + "'");
            }
        } catch (NumberFormatException e) {
            throw new ParseError("line " + line + ": bad number (" + e.getMessage() + ")");
        }
    }

    /** A step line, or null when the line is something else. */
    static Step parseStep(String raw, int line) throws ParseError {
        String[] w = raw.trim().split("\\s+");
        if (w.length < 2 || !w[1].equals("step")) return null;
        if (w.length != 7) need(w, 6, line);
        try {
            int slot = slotOf(w, line);
            if (!w[2].matches("[A-Za-z0-9_]+")) {
                throw new ParseError("line " + line + ": a step name is letters, digits and '_'");
            }
            String[] alternatives = w[4].equals("-") ? new String[0] : w[4].split("\\|", -1);
            int[] pages = new int[alternatives.length];
            for (int k = 0; k < pages.length; ++k) pages[k] = Integer.parseInt(alternatives[k]);
            int budget = Integer.parseInt(w[5]);
            if (budget <= 0) throw new ParseError("line " + line + ": a step's budget must be positive");
            int shown = w.length == 7 ? Integer.parseInt(w[6]) : 1;
            if (shown <= 0 || shown >= budget) {
                throw new ParseError("line " + line + ": a step's shown frames are positive and within its budget");
            }
            return new Step(slot, w[2], w[3], pages, budget, shown);
        } catch (NumberFormatException e) {
            throw new ParseError("line " + line + ": bad number (" + e.getMessage() + ")");
        }
    }

    /** A loading-text line, or null when the line is something else. */
    static LoadingText parseLoadingText(String raw, int line) throws ParseError {
        String[] w = raw.trim().split("\\s+");
        if (w.length < 2 || !w[1].equals("loading_text")) return null;
        need(w, 3, line);
        try {
            int slot = slotOf(w, line);
            if (!w[2].matches("[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)*")) {
                throw new ParseError("line " + line + ": a loading text's path is names joined by '.'");
            }
            return new LoadingText(slot, w[2]);
        } catch (NumberFormatException e) {
            throw new ParseError("line " + line + ": bad number (" + e.getMessage() + ")");
        }
    }

    /** The line's frame slot, its first word: a number not below 0. */
    private static int slotOf(String[] w, int line) throws ParseError {
        int slot = Integer.parseInt(w[0]);
        if (slot < 0) throw new ParseError("line " + line + ": negative frame slot");
        return slot;
    }

    private static void need(String[] w, int n, int line) throws ParseError {
        if (w.length != n) throw new ParseError("line " + line + ": expected " + n + " words");
    }

    private static int[] ints(String[] w, int from, int n) {
        int[] out = new int[n];
        for (int i = 0; i < n; ++i) out[i] = Integer.parseInt(w[from + i]);
        return out;
    }

    private static float[] floats(String[] w, int from, int n) {
        float[] out = new float[n];
        for (int i = 0; i < n; ++i) out[i] = Float.parseFloat(w[from + i]);
        return out;
    }
}

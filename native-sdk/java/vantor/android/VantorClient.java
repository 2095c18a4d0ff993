package vantor.android;

import vantor.emulator.Emulator;

/** The client's readiness and age rating (0 not applicable, 1 child, 2 adult, 3 mixed). */
public final class VantorClient {
    private VantorClient() {}

    public static boolean isReady() { return Emulator.get().client().ready; }
    public static int getAgeRating() { return Emulator.get().client().ageRating; }
    public static void setAgeRating(int rating) {
        if (rating < 0 || rating > 3) throw new IllegalArgumentException("no age rating " + rating);
        Emulator.get().client().ageRating = rating;
    }
}

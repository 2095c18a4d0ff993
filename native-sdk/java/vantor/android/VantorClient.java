package vantor.android;

import vantor.android.service.ClientService;

/** The client's readiness and age rating (0 not applicable, 1 child, 2 adult, 3 mixed). */
public final class VantorClient {
    private VantorClient() {}

    public static boolean isReady() { return ClientService.get().client().ready; }
    public static int getAgeRating() { return ClientService.get().client().ageRating; }
    public static void setAgeRating(int rating) {
        if (rating < 0 || rating > 3) throw new IllegalArgumentException("no age rating " + rating);
        ClientService.get().client().ageRating = rating;
    }
}

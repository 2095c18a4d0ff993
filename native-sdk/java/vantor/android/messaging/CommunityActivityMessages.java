package vantor.android.messaging;

public final class CommunityActivityMessages {
    private CommunityActivityMessages() {}

    public static FindCommunityActivityMessagesCommand find() {
        return new FindCommunityActivityMessagesCommand();
    }
}

package vantor.android.messaging;

public final class FindCommunityActivityMessagesCommand extends MessageQuery<FindCommunityActivityMessagesCommand> {
    public FindCommunityActivityMessagesCommand() {
        super("communityActivity", "onFindCommunityActivityMessages");
    }
}

package vantor.android.membership;

import java.util.ArrayList;
import java.util.List;

import vantor.bridge.membership.RemoveFriendsCallbackProxy.UnityProxy;

/** Ends the current member's friendships with the given members (both ways). */
public final class RemoveFriendsCommand extends MembershipCommand<RemoveFriendsCommand, UnityProxy> {
    private final List<String> friendIds;

    public RemoveFriendsCommand(List<String> friendIds) {
        super(UnityProxy.class);
        this.friendIds = new ArrayList<>(friendIds);
    }

    public List<String> getFriendIds() { return new ArrayList<>(friendIds); }

    @Override
    void checkArguments() {
        require(!friendIds.isEmpty(), "RemoveFriendsCommand needs member ids");
        for (String id : friendIds) require(id != null && !id.isEmpty(), "RemoveFriendsCommand: an empty member id");
    }

    @Override
    public void execute() {
        run(o -> {
            service().removeFriends(getFriendIds(), o);
            return (p, t, i, c, e) -> p.onRemoveFriends(t, i, c, e);
        }, (p, t, i, c, e) -> p.onRemoveFriends(t, i, c, e));
    }
}

package vantor.android.membership;

import java.util.ArrayList;
import java.util.List;

import vantor.bridge.membership.FindCommunitiesCallbackProxy.UnityProxy;

/** Finds communities by id (every community for no ids); unknown ids are a CommunityNotFoundException. */
public final class FindCommunitiesCommand extends MembershipCommand<FindCommunitiesCommand, UnityProxy> {
    private final List<String> communityIds;

    public FindCommunitiesCommand(List<String> communityIds) {
        super(UnityProxy.class);
        this.communityIds = new ArrayList<>(communityIds);
    }

    public List<String> getCommunityIds() { return new ArrayList<>(communityIds); }

    @Override
    void checkArguments() {
        for (String id : communityIds) require(id != null && !id.isEmpty(), "FindCommunitiesCommand: an empty community id");
    }

    @Override
    public void execute() {
        run(o -> {
            String found = json(service().findCommunities(getCommunityIds(), o));
            return (p, t, i, c, e) -> p.onFindCommunities(t, i, found, NONE, c, e);
        }, (p, t, i, c, e) -> p.onFindCommunities(t, i, EMPTY, NONE, c, e));
    }
}
